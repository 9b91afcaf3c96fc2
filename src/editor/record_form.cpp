/*
 * Builds the form's child widgets once, in the constructor, and afterwards only adjusts five of
 * them when the form is resized. A control is registered under its id first and placed second,
 * because the placing functions look it up by that id and do nothing when it is not found. User
 * input handled here leaves as signals, so the form itself knows nothing of records or sessions.
 */
#include "record_form.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <map>

#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/view_layout.h"
#include "ui/dialog_base.h"

namespace {

using ui::CDialogBase;

// Leader panel columns: x and width (dialog units) of positions 05, 06, 07, 17, 18.
constexpr int kLeaderX[5] = {1, 103, 231, 331, 451};
// Each column starts 4 units after the one before it ends (1 + 98 + 4 = 103), and the last ends at
// 451 + 70 = 521, inside the form's width of 524. Changing one width means moving the columns
// after it.
constexpr int kLeaderW[5] = {98, 124, 96, 116, 70};

}  // namespace

QWidget* CRecordForm::Control(int id) const { return controls_.Find(id); }

void CRecordForm::Place(int id, int x, int y, int w, int h) {
  if (QWidget* c = Control(id)) c->setGeometry(CDialogBase::DluRect(x, y, w, h));
}

// The right and bottom edges are exclusive, while a QRect made from two points includes its second
// point, hence the - 1. The MFN box from 113 to 168 and from 1 to 24 is thus 55 pixels wide and 23
// high.
void CRecordForm::PlacePixels(int id, int left, int top, int right, int bottom) {
  if (QWidget* c = Control(id)) c->setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

QSize CRecordForm::FormSize() {
  return {CDialogBase::DluToPixelsX(form101::kWidth), CDialogBase::DluToPixelsY(form101::kHeight)};
}

QToolButton* CRecordForm::AddNavigationButton(int id, int x) {
  static const std::map<int, QStyle::StandardPixmap> kIcons = {
      {form101::kFirstRecord, QStyle::SP_MediaSkipBackward},
      {form101::kPrevRecord, QStyle::SP_MediaSeekBackward},
      {form101::kNextRecord, QStyle::SP_MediaSeekForward},
      {form101::kLastRecord, QStyle::SP_MediaSkipForward},
  };
  auto* b = Add(id, new QToolButton(this));
  // at() throws for an id without an entry in kIcons, so a new navigation button needs its icon
  // added there.
  b->setIcon(style()->standardIcon(kIcons.at(id)));
  b->setAutoRaise(true);
  // Without a focus policy a click leaves the keyboard focus where it was, so the button's command
  // runs without a focus change first.
  b->setFocusPolicy(Qt::NoFocus);
  Place(id, x, 1, 15, 13);
  connect(b, &QToolButton::clicked, this, [this, id] { emit Command(id); });
  return b;
}

CMSFlexGrid* CRecordForm::AddOneCellGrid(int id) {
  auto* g = Add(id, new CMSFlexGrid(this));
  g->SetRows(1);
  g->SetCols(1);
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  g->SetScrollBars(CMSFlexGrid::kScrollNone);
  g->SetBackColorBkg(0xFFFFFF);
  g->setFocusPolicy(Qt::NoFocus);
  return g;
}

// Members are constructed in the order of their declaration, so cellEditor_ gets the address of a
// grid that does not exist yet: its constructor may keep the pointer but not call through it. Both
// are members that also have the form as Qt parent; they are destroyed before the QWidget base,
// which removes them from its children, so Qt does not delete them a second time.
CRecordForm::CRecordForm(QWidget* parent)
    : QWidget(parent),
      cellEditor_(&fieldGrid_, CGridCellEdit::Style::MultiLine, this),
      fieldGrid_(&cellEditor_, this) {
  using namespace form101;
  // The form is still hidden, so Qt holds the resize event back until it is shown. By then the
  // widgets that resizeEvent uses without a null check exist.
  resize(FormSize());

  AddNavigationButton(kFirstRecord, 1);
  AddNavigationButton(kPrevRecord, 17);
  AddNavigationButton(kNextRecord, 33);
  AddNavigationButton(kLastRecord, 49);

  // The top row (pixels).
  mfnBox_ = Add(kMfnBox, new CMfnEdit(this));
  PlacePixels(kMfnBox, 113, 1, 168, 24);
  recordCount_ = Add(kRecordCount, new CMfnEdit(this));
  recordCount_->setEnabled(false);
  recordCount_->setFrame(false);
  PlacePixels(kRecordCount, 195, 3, 250, 22);
  caption_ = Add(kWorksheetCaption, new CMfnEdit(this));
  caption_->setEnabled(false);
  caption_->setFrame(false);
  PlacePixels(kWorksheetCaption, 280, 4, 387, 23);
  worksheets_ = Add(kWorksheetList, new CSortedCombo(this));
  // A drop-down list's rectangle includes its open list; the closed box is one line high.
  worksheets_->setGeometry(390, 1, 200, worksheets_->sizeHint().height());
  model_ = Add(kModelIndicator, new CMfnEdit(this));
  model_->setEnabled(false);
  model_->setFrame(false);
  PlacePixels(kModelIndicator, 610, 3, 760, 22);

  // The leader panel.
  for (int i = 0; i < 5; ++i) {
    CMSFlexGrid* label = AddOneCellGrid(kLeaderLabels[i]);
    // The second column is the value cell that ShowLeaderPanel writes and colours.
    label->SetCols(2);
    Place(kLeaderLabels[i], kLeaderX[i], 14, kLeaderW[i], 13);
    leaderLabels_[i] = label;
    leaderLists_[i] = Add(kLeaderLists[i], new CSortedCombo(this));
    Place(kLeaderLists[i], kLeaderX[i], 28, kLeaderW[i], 12);
  }

  // The indicator lists.
  caption1_ = Add(kIndicator1Caption, new QLabel(this));
  Place(kIndicator1Caption, 1, 46, 252, 10);
  caption2_ = Add(kIndicator2Caption, new QLabel(this));
  Place(kIndicator2Caption, 274, 46, 249, 10);
  indicator1_ = Add(kIndicator1, new CSortedCombo(this));
  Place(kIndicator1, 1, 58, 252, 12);
  indicator2_ = Add(kIndicator2, new CSortedCombo(this));
  Place(kIndicator2, 273, 58, 250, 12);

  // The body: the tab control with the grid over it, and the cell editor over the grid.
  tabs_ = Add(kTabs, new CTabCtrl(this));
  Place(kTabs, 1, 75, 516, 200);
  Add(kCellEditor, &cellEditor_);
  Add(kFieldGrid, &fieldGrid_);
  Place(kFieldGrid, 7, 91, 504, 179);
  Place(kCellEditor, 277, 74, 40, 14);
  cellEditor_.hide();
  // Both were made as members before the tab control, so Qt stacks them beneath it at first.
  // Raising the grid and then the editor gives the order tabs, grid, editor; the other way round
  // the grid would cover the editor.
  fieldGrid_.raise();
  cellEditor_.raise();

  // The bottom line.
  helpLine_ = AddOneCellGrid(kHelpLine);
  Place(kHelpLine, 1, 278, 414, 15);
  recordLength_ = AddOneCellGrid(kRecordLength);
  Place(kRecordLength, 423, 278, 43, 15);
  contentLength_ = AddOneCellGrid(kContentLength);
  Place(kContentLength, 475, 278, 43, 15);
}

void CRecordForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  view_layout::Rects now{tabs_->geometry(), fieldGrid_.geometry(), helpLine_->geometry(), recordLength_->geometry(),
                         contentLength_->geometry()};
  // The rule starts from the present rectangles, not from the template's, so the result of one
  // resize is the input of the next.
  view_layout::Rects next = view_layout::Resize(now, event->size().width(), event->size().height());
  tabs_->setGeometry(next.tab);
  fieldGrid_.setGeometry(next.fieldGrid);
  helpLine_->setGeometry(next.helpLine);
  recordLength_->setGeometry(next.recordLength);
  contentLength_->setGeometry(next.contentLength);
  // Emitted last, so that a receiver reading the grid's geometry finds the new one.
  emit Resized(event->size().width(), event->size().height());
}

void CRecordForm::mousePressEvent(QMouseEvent* event) {
  // A hidden child gets no mouse events, so the press reaches the form, whose coordinates are also
  // those of the box's geometry. Returning without the base call keeps the event accepted;
  // QWidget's handler would ignore it and let it go on to the parent.
  if (!mfnBox_->isVisible() && mfnBox_->geometry().contains(event->position().toPoint())) {
    emit HiddenMfnBoxClicked();
    return;
  }
  QWidget::mousePressEvent(event);
}
