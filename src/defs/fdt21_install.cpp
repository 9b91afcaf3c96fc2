/*
 * Sets the record view's hook for editing field definitions: each call builds a dialog, hands it
 * the session's paths, leader base and database name before running it, and returns RunDialog's
 * result to the caller.
 */
#include "defs/fdt21_install.h"

#include "app/config.h"
#include "defs/fdt21_dlg.h"
#include "editor/record_session.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"

void InstallFieldDefinitionEditor() {
  ViewHooks().editFieldDefinitions = [](CRecordSession& session, QWidget* parent) {
    CFdt21Dlg dialog(parent);
    dialog.SetFdtPath(session.FdtPath());
    dialog.SetSourceFdtPath(session.DatabaseFolder() + session.DatabaseName() + ".fdt");
    dialog.SetHelpPath(Config().HELP + "fdt21.htm");
    dialog.SetLdrBase(session.Settings().ldrBase);
    dialog.SetDatabaseName(session.DatabaseName());
    return platform::GetPrompts().RunDialog(dialog);
  };
}
