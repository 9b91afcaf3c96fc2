/*
 * Runs the manager on the session's catalogue and hooks it into the record view. Paths and title
 * are set before RunDialog, because the dialog uses them while opening.
 */
#include "defs/pft_manager.h"

#include "app/config.h"
#include "defs/pft_list_dlg.h"
#include "editor/record_session.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"

void RunPrintFormatManager(CRecordSession& session, QWidget* parent) {
  CPftListDlg dialog(parent);
  dialog.SetDatabasePath(session.PftPath());
  dialog.SetHelpPath(Config().HELP + "pft21.htm");
  dialog.SetDatabaseName(session.DatabaseName());
  platform::GetPrompts().RunDialog(dialog);
}

void InstallPrintFormatManager() { ViewHooks().editPrintFormats = RunPrintFormatManager; }
