#include "defs/fmt21_install.h"

#include "app/config.h"
#include "defs/fmt21_dlg.h"
#include "editor/record_session.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"

void RunWorksheetEditor(CRecordSession& session, QWidget* parent) {
  CFmt21Dlg dialog(parent);
  dialog.SetWorksheetDbPath(session.FmtPath());
  dialog.SetFdtDbPath(session.FdtPath());
  dialog.SetHelpFilePath(Config().HELP + "fmt21.htm");
  dialog.SetDictionary(&session.Dictionary());
  dialog.SetDatabaseName(session.DatabaseName());
  platform::GetPrompts().RunDialog(dialog);
}

void InstallWorksheetEditor() { ViewHooks().editWorksheets = RunWorksheetEditor; }
