#pragma once
// CQuorvelView: the record editor's view, one per open catalogue. It holds the form (CRecordForm,
// form 101) and shows its record session (CRecordSession): the record, its worksheet and tabs,
// the rows of the field grid. Its command handlers keep their names and call the session; the
// session tells the view about what changed by its signals.
//
// Opening (OnInitialUpdate): the session opens the catalogue of the profile just read and MFN 1
// is shown with the worksheet that suits it (or WKST= when that names one).
//
// Display: PaintRows shows the session's row table in the grid. The grid-click action
// (OnClickWorksheetGrid) validates the field being left, moves the highlight, shows the quick
// help and the content length, and expands or collapses a field's subfield rows on its "±" glyph.
//
// Other subsystems reach the record through the session (Session()); parts of the editor that
// are not in the view itself are reached through RecordViewHooks (editor/view_hooks.h).
#include <string>

#include "app/documents.h"
#include "editor/active_record_view.h"
#include "editor/record_session.h"

class CMarcFieldGrid;
class CRecordForm;
namespace text_case {
enum class Tool;
}

class CQuorvelView : public CView, public IActiveRecordView {
  Q_OBJECT

 public:
  explicit CQuorvelView(CDocument* document, QWidget* parent = nullptr);
  ~CQuorvelView() override;

  // CView
  bool IsRecordView() const override { return true; }
  std::string DatabaseName() const override { return session_.DatabaseName(); }
  void OnInitialUpdate() override;
  void OnActivateView(bool active) override;
  void RepaintRows() override;
  QSize sizeHint() const override;
  void Recaption(const std::string& oldNoWorksheet) override;

  // IActiveRecordView
  bool ChangeLogged() const override { return session_.ChangeLogged(); }
  void SetChangeLogged(bool logged) override { session_.SetChangeLogged(logged); }
  void QueueChangeLogEntry(const std::string& action) override { session_.QueueChangeLogEntry(action); }
  void ValidateLeftRow() override;
  CMSFlexGrid* HelpLineGrid() override;
  CMSFlexGrid* FieldGrid() override;

  CRecordSession& Session() { return session_; }
  // Offers to save, then closes the database and empties the form; false when it stayed open.
  bool CloseDatabase();
  CRecordForm& Form() { return *form_; }
  CMarcFieldGrid& Grid();

  // Worksheets and tabs (quorvel_view_worksheet.cpp).
  void OnSelchangeWorksheet();
  void OnClickTab();

  // Rows (quorvel_view_rows.cpp).
  void PaintRows(int first, int last);
  // The grid-click action on the grid's current row and column.
  void OnClickWorksheetGrid();
  // The fixed-length field editor on the grid's current row (quorvel_view_fixed.cpp).
  void EditFixedPositionField();

  // Commands (quorvel_view_commands.cpp).
  void OnSaveRecord();
  void OnNextRecord();
  void OnPrevRecord();
  void OnFirstRecord();
  void OnLastRecord();
  void OnDeleteRecord();
  void OnUndeleteRecord();
  void OnReloadRecord();
  void OnToggleEmptyFields();
  void OnDeleteAllFields();
  void OnViewFullRecord();
  void OnCharacterMap();
  void OnEditFdt21();
  void OnEditFmt21();
  void OnEditPft21();
  void OnSearchToolbar();
  void OnExpertSearch() { OnSearchToolbar(); }
  void OnImportMarc();
  void OnExportMarc();
  void OnZ3950();
  void OnDropDatabase();

  // Creating records, the model record and the selections of the leader panel and the
  // indicator lists (quorvel_view_create.cpp). OnCreateRecord is false when the save prompt
  // stopped the creation.
  bool OnCreateRecord();
  void OnSetModel();
  void OnClearModel();
  void OnSelchangeLeader05();
  void OnSelchangeLeader06();
  void OnSelchangeLeader07();
  void OnSelchangeLeader17();
  void OnSelchangeLeader18();
  void OnSelchangeIndicator1();
  void OnSelchangeIndicator2();

  // Record copy and the record clipboard (quorvel_view_copy.cpp).
  void OnCopyRecord();
  void OnCopyRecordToClipboard();
  void OnPasteRecordFromClipboard();
  void OnViewClipboardRecord();

  // The text tools (quorvel_view_text.cpp): the case of the cell editor's selection, moving a
  // subfield row within its field, the field text in a dialog.
  void OnLowerCase();
  void OnUpperCase();
  void OnSentenceCase();
  void OnTitleCase();
  void OnToggleCase();
  void OnMoveSubfieldDown();
  void OnMoveSubfieldUp();
  void OnEditFieldInDialog();

  // The edit commands, sent to the cell editor.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditUndo();

 private:
  // Opening and the top of the form (quorvel_view.cpp).
  void SetupTopRow();
  void SetupBottomGrids();
  void ResetDisplay();
  void ShowNoDatabase();
  void ShowEmptyDatabase();
  // The MFN box hidden by its Esc shows again with the current MFN ("???" for a new record).
  void RestoreMfnBox();
  void SetWindowTitleForView();
  void OnFocusChanged(QWidget* old, QWidget* now);
  void SendToCellEditor(const char* slot);
  void RegisterRecordCommands();

  // Showing the session (quorvel_view_rows.cpp).
  // The whole record: worksheet list, leader panel, tabs, rows, the MFN and count boxes.
  void ShowRecord();
  // The rows of the session's table from the first row, row 1 highlighted and clicked.
  void ShowRows();
  // The MFN box, the record count and the deleted look as the session's state has them.
  void ShowState();
  void SetupGridColumns();
  void FillTabControl();
  void FillWorksheetCombo();
  // Steps shared by a worksheet change and a record display once the rows are painted: the
  // bold of expanded rows is taken off, row 1 is highlighted and the grid-click action runs.
  void FinishShownRows();
  void ExpandOrCollapse(int row);
  // The grid-click action the program runs (not a click): on row (-1: the current row), content
  // column; RunGridClickUnvalidated does it on the current row without the row validation.
  void RunClickAction(int row);
  void RunGridClickUnvalidated();
  void SetContentLength(int length);
  void SetDeletedLook(bool deleted);
  void ShowLeader();
  // The model-record indicator as the model flag has it.
  void ShowModelIndicator();
  void ConnectRecordPanels();
  void OnSelchangeLeader(int panelIndex);
  void OnSelchangeIndicator(int which);
  // Before the record is left or saved: an open cell edit is committed.
  void CommitPendingEdit();
  // Copy and paste: the target chosen in CCopyContextDlg, -1 when cancelled.
  int AskCopyTarget();
  void ApplyCaseTool(text_case::Tool tool);
  void MoveSubfield(bool down);

  CRecordForm* form_;
  CRecordSession session_;
};
