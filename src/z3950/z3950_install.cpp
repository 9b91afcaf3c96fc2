/*
 * Registers two callbacks that each build a dialog on the stack and run it modally, so it lives
 * for one run.
 */
#include "z3950/z3950_install.h"

#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"
#include "z3950/z3950_dlg.h"
#include "z3950/z_maint_dlg.h"

void InstallZ3950Dialogs() {
  ViewHooks().z3950 = [](CRecordSession& session, QWidget* parent) {
    CZ3950Dlg dialog(parent);
    // Must precede the run, because the dialog's title uses the session.
    dialog.SetView(&session);
    platform::GetPrompts().RunDialog(dialog);
  };
  CQuorvelApp::SetMaintenanceDialog([] {
    CQuorvelApp* app = TheApp();
    CZ3950MaintDlg dialog(app ? app->MainFrame() : nullptr);
    platform::GetPrompts().RunDialog(dialog);
  });
}
