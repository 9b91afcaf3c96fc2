#pragma once
// A small form for in-place editing tests: an editable grid that behaves like the program's
// simplest one, its cell editor, a help line grid and a field grid owned by a record view that
// records what the editors ask of it (the record view itself lives elsewhere).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "db/message_table.h"
#include "editor/active_record_view.h"
#include "editor/editable_grid.h"
#include "editor/grid_cell_edit.h"
#include "testkit.h"

// Moves down on Tab and Down, starts the deferred edit on Enter, and on BeginEdit loads the cell
// into the editor: Enter selects it all, a typed key goes in at the caret.
class TestGrid final : public CEditableGrid {
 public:
  explicit TestGrid(CGridCellEdit* editor, QWidget* parent = nullptr) : CEditableGrid(editor, parent) {
    SetRows(6);
    SetCols(3);
    SetFixedRows(1);
    SetFixedCols(0);
    for (int c = 0; c < 3; ++c) SetColWidth(c, 1500);
    SetRow(1);
    SetCol(2);
  }
  ~TestGrid() override { ++destroyed; }

  void OnDeferredEdit() override {
    StopDeferredEditTimer();
    ++deferredEdits;
    short key = 13;
    BeginEdit(&key);
  }
  void BeginEdit(short* key) override {
    beginKeys.push_back(*key);
    CellEditor()->LoadText(Text());
    if (*key == 13) {
      CellEditor()->SelectAll();
    } else {
      CellEditor()->ClearSelection();
      CellEditor()->InsertTyped(std::string(1, static_cast<char>(*key)));
    }
    ShowCellEditor(extraHeight);
  }
  bool HandleKey(QKeyEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    switch (event->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Down: NextRow(); return true;
      case Qt::Key_Up: PrevRow(); return true;
      case Qt::Key_Return: StartDeferredEdit(); return true;
      default: return false;
    }
  }
  void NextRow() override {
    ++nextRows;
    SetRow(Row() + 1 < Rows() ? Row() + 1 : 1);
  }
  void PrevRow() override { SetRow(Row() > 1 ? Row() - 1 : Rows() - 1); }
  void CommitEdit(const std::string& text) override {
    commits.push_back(text);
    SetText(text);
    setFocus();
  }
  void OnEditChanged() override { ++editChanges; }
  void OnEditKillFocus() override { ++killFocus; }

  int extraHeight = 0;
  int deferredEdits = 0;
  int nextRows = 0;
  int editChanges = 0;
  int killFocus = 0;
  std::vector<short> beginKeys;
  std::vector<std::string> commits;
  static inline int destroyed = 0;
};

class RecordViewDouble final : public IActiveRecordView {
 public:
  RecordViewDouble() {
    help.SetRows(1);
    help.SetCols(1);
    help.SetFixedRows(0);
    help.SetFixedCols(0);
    help.SetRow(0);
    help.SetCol(0);
    help.SetText("Title proper");
    help.SetCellAlignment(CMSFlexGrid::kAlignLeftCenter);
    help.SetCellForeColor(0x000096);
    help.SetCellFontBold(false);
    help.SetCellFontSize(9);
  }
  bool ChangeLogged() const override { return changeLogged; }
  void SetChangeLogged(bool logged) override { changeLogged = logged; }
  void QueueChangeLogEntry(const std::string& action) override { queued.push_back(action); }
  void ValidateLeftRow() override { ++validations; }
  CMSFlexGrid* HelpLineGrid() override { return &help; }
  CMSFlexGrid* FieldGrid() override { return &field; }

  bool changeLogged = false;
  std::vector<std::string> queued;
  int validations = 0;
  CMSFlexGrid help;
  CMSFlexGrid field;
};

inline const char* kWarning370 = "The subfield delimiter cannot be typed here";

// The grid and its editor are members of one form, as in the program: each is given the other
// at construction.
class EditFormWidget : public QWidget {
 public:
  explicit EditFormWidget(CGridCellEdit::Style style) : editor(&grid, style, this), grid(&editor, this), other(this) {
    resize(600, 300);
    grid.setGeometry(10, 10, 500, 200);
    other.setGeometry(10, 220, 200, 24);
  }
  CGridCellEdit editor;
  TestGrid grid;
  QLineEdit other;
};

// A shown, active form with one editable grid and its editor of the given style.
class EditForm {
 public:
  explicit EditForm(CGridCellEdit::Style style) : widget(std::make_unique<EditFormWidget>(style)) {
    editor = &widget->editor;
    grid = &widget->grid;
    other = &widget->other;
    widget->show();
    widget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget.get()));
  }

  QWidget* Edit() const { return editor->EditWidget(); }
  // Opens the editor on the current cell as Enter on the grid does (without the delay).
  void Open() {
    short key = 13;
    grid->BeginEdit(&key);
  }

  std::unique_ptr<EditFormWidget> widget;
  CGridCellEdit* editor = nullptr;
  TestGrid* grid = nullptr;
  QLineEdit* other = nullptr;
};
