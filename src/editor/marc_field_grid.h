#pragma once
// CMarcFieldGrid: the field grid of the record view (control 1022). Building the rows is the
// record session's, painting and clicking them the view's; this class edits its cells in place
// through the session and asks the view for a repaint or the grid-click action by its signals:
// - Enter (after the deferral) or a typed character opens the cell editor on the content column
//   of a row that may be typed into; Enter or a double-click on a fixed-length field's row asks
//   for the fixed-length field editor instead; on the other rows the grid-click action runs instead (the
//   expansion on "±", the code-list picker or the index-term lookup on rows that take no typing);
// - Tab and Down, Up move between rows, cycling through the subfield rows of an expanded field;
//   Esc on a subfield row collapses its field; F2 deletes the occurrence of the current row; F3
//   and F4 drop down the indicator lists;
// - committing the editor's text writes the field occurrence into the working record: the
//   delimiter character (8=) splits a repeatable field into occurrences and a repeatable
//   subfield into subfield occurrences, and is cut off elsewhere;
// - while a subfield is typed, its field's text is rebuilt live in the grid.
// Text left in the editor when it loses the focus is committed as Enter would.
#include <string>
#include <vector>

#include "editor/editable_grid.h"
#include "editor/punctuation.h"

class CRecordSession;

class CMarcFieldGrid : public CEditableGrid {
  Q_OBJECT

 public:
  explicit CMarcFieldGrid(CGridCellEdit* editor, QWidget* parent = nullptr);

  // The session whose rows the grid shows; set once by the view.
  void SetSession(CRecordSession* session) { session_ = session; }

  void OnDeferredEdit() override;
  void BeginEdit(short* key) override;
  bool HandleKey(QKeyEvent* event) override;
  void NextRow() override;
  void PrevRow() override;
  void CommitEdit(const std::string& text) override;
  void OnEditChanged() override;
  void OnEditKillFocus() override;

  // Rebuilds the text of the field on grid row fieldRow from its subfield rows, taking
  // editedText for the row editedRow; indicators and subfields the definition does not list are
  // kept from the field's current text.
  void RebuildFieldValue(int fieldRow, int editedRow, const std::string& editedText);
  // F2: deletes the field occurrence or subfield occurrence of the current row.
  void DeleteCurrentOccurrence();
  // Commits an open cell editor as Enter would and hides it; false when none was open.
  bool CommitOpenEditor();

  // The delimiter character: the first character of 8=, "%" when it is empty.
  static char DelimiterChar();

  // The catalogue's punctuation rules, loaded once when the view opens.
  PunctuationTable& Punctuation() { return punctuation_; }

 signals:
  // The rows from grid row first + 1 on are to be painted again from the row table.
  void RepaintRequested(int first);
  // The grid-click action is to run on the current row and column.
  void ClickActionRequested();
  // The content length shown for the text being edited.
  void ContentLengthChanged(int length);
  // F3 (1) or F4 (2): the indicator list is to drop down.
  void IndicatorListRequested(int which);
  // Enter or a double-click on a fixed-length field's row: its positions are to be edited.
  void FixedFieldEditRequested();

 private:
  // Commits the text of the current row. Text as the cell held it when the edit began changes
  // nothing in the record; by Enter the current row still moves on.
  void CommitText(const std::string& text, bool byEnter);
  // The positions of the delimiter characters that the edit added to the cell's text: only
  // these split or cut, so a delimiter character already stored stays as text.
  std::vector<size_t> AddedDelimiters(const std::string& text) const;
  void CommitSubfieldRow(int r, std::string text, const std::vector<size_t>& added);
  void CommitFieldRow(int r, std::string text, const std::vector<size_t>& added);
  void FinishCommit(int r, int newCurrent);
  int FieldOccurrence(int row) const;     // occurrence of the field shown on a field row
  int SubfieldOccurrence(int row) const;  // occurrence of the code on a subfield row
  void SelectRow(int row);

  CRecordSession* session_ = nullptr;
  PunctuationTable punctuation_;
  bool committing_ = false;
  int editRow_ = -1;           // the row whose edit is open
  std::string editOriginal_;   // the text its content cell held when the edit began
};
