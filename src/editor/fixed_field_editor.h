#pragma once
// The fixed-length field editor launched from the field grid: for the grid's current row, a
// fixed-length field, the positions of the definition that the worksheet's type code for the
// tag picks are edited in CFixedFieldDlg. A changed value goes into the row and into the
// working record's occurrence of the field (which marks the record modified); an unchanged one
// changes nothing. A tag with no definition of that type code opens no editor.
class CMarcFieldGrid;
class CRecordSession;
class QWidget;

// True when the editor opened.
bool RunFixedFieldEditor(CRecordSession& session, CMarcFieldGrid& grid, QWidget* parent);
