#pragma once
// The Z39.50 dialogs in the program: the record view's Z39.50 command opens CZ3950Dlg on the
// view's session, and the application's maintenance command runs CZ3950MaintDlg on the main
// window. Called once from main(), after the record editor is installed.
void InstallZ3950Dialogs();
