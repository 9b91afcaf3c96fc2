#pragma once
// The record view's worksheet command: the worksheet editor on the session's catalogue.
class CRecordSession;
class QWidget;

// Runs CFmt21Dlg modally on the session's fmt21.mst and fdt21.mst, with its field dictionary and
// the HELP= folder's fmt21.htm.
void RunWorksheetEditor(CRecordSession& session, QWidget* parent);

// Fills the record view's editWorksheets hook.
void InstallWorksheetEditor();
