#pragma once
// The record view's print-format command: the print-format manager on the session's catalogue.
class CRecordSession;
class QWidget;

// Runs CPftListDlg modally on the session's pft21.mst with the HELP= folder's pft21.htm.
void RunPrintFormatManager(CRecordSession& session, QWidget* parent);

// Fills the record view's editPrintFormats hook.
void InstallPrintFormatManager();
