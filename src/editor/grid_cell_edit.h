#pragma once
// CGridCellEdit: the edit control that floats over the current cell of an editable grid while it
// is edited. One per form, hidden between edits; its owner is the form's editable grid.
//
// - Multi-line (the record view's editor) or single-line (the dialogs' editors). A text loaded by
//   the program (LoadText) raises no change in the multi-line editor; in the single-line editor
//   it counts as a change for the change log but does not reach the owner grid.
// - Every change made by the cataloguer is signalled (Changed). Its first change of a record
//   queues the active record view's "Updated" change-log entry.
// - A "^" (the subfield delimiter) that a change inserts, typed or pasted, is removed at once and
//   the help line grid of the active record view shows message 370 in red until the next change.
//   A "^" in text the program loaded is left alone.
// - Enter and Esc act when released; their presses are swallowed. Enter signals the text
//   (Committed), empties and hides the editor and has the active view validate the row left;
//   Esc signals Escaped (the owner loads its cell's text back and hears it as a change), hides
//   the editor and signals Restored (the owner takes the focus back).
// - Losing the focus signals the text left in the editor (FocusLeft) and hides the editor.
// The owner grid (CEditableGrid) connects these signals to its hooks.
// - Shortcuts of the main window are tried before the editor sees a key.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>

class CEditableGrid;
class CMSFlexGrid;
class IActiveRecordView;
class QLineEdit;
class QPlainTextEdit;

class CGridCellEdit : public QWidget {
  Q_OBJECT

 public:
  enum class Style { MultiLine, SingleLine };

  // The owner may be constructed after the editor (both belong to the same form).
  CGridCellEdit(CEditableGrid* owner, Style style, QWidget* parent = nullptr);
  ~CGridCellEdit() override;

  CEditableGrid* Owner() const { return owner_; }
  Style EditStyle() const { return style_; }
  QWidget* EditWidget() const;  // the Qt edit control inside, which holds the focus

  std::string Text() const;  // Windows text
  // Replaces the text from the program; the caret goes to the start.
  void LoadText(const std::string& text);
  // Inserts at the caret, replacing the selection, as if typed (a change of the cataloguer).
  void InsertTyped(const std::string& text);
  void SelectAll();
  void ClearSelection();  // the caret stays where it is
  // The selection as character positions, start <= end (both the caret when nothing is
  // selected); Select puts it back, the bounds kept inside the text.
  std::pair<int, int> Selection() const;
  void Select(int start, int end);
  int CursorPosition() const;
  void SetCursorPosition(int position);
  // Single-line editor: at most n characters (0: no limit).
  void SetMaxLength(int n);
  void Undo();

  // Moves the editor to the rectangle (in its parent's coordinates), shows and focuses it.
  void ShowAt(const QRect& rect);
  bool WarningShown() const { return warningShown_; }

 signals:
  void Changed();
  void Committed(const std::string& text);
  void Escaped();
  void Restored();
  void FocusLeft(const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct SavedHelpCell {
    short alignment = 0;
    std::uint32_t foreColor = 0;
    bool bold = false;
    float fontSize = 0;
    std::string text;
  };

  QString CurrentText() const;
  void OnTextChanged();
  void HandleChange(bool byUser);
  void RemoveInsertedDelimiters(IActiveRecordView* view);
  void ShowDelimiterWarning(IActiveRecordView* view);
  void RestoreHelpCell();
  void OnKeyUp(int key);
  void OnKillFocus();

  bool keyUpGuard_ = false;  // set while Enter or Esc is handled and while the owner hears a change
  CEditableGrid* owner_;
  Style style_;
  QPlainTextEdit* multi_ = nullptr;
  QLineEdit* single_ = nullptr;
  SavedHelpCell saved_;
  QPointer<CMSFlexGrid> warningGrid_;
  bool warningShown_ = false;
  bool loading_ = false;    // the program is replacing the text
  bool adjusting_ = false;  // the editor is removing delimiters itself
  QString lastText_;        // the text as of the last change handled
  int pressedKey_ = 0;      // Enter or Esc whose press the editor swallowed
};
