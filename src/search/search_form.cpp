/*
 * Creates the numbered controls, places them by hand and reports button presses through a single
 * signal. A click, or Enter in the query edit, emits Command with the control's number; the form
 * does no searching itself. Labels and the search, clear, close and term buttons start without
 * text, to be filled in through Control.
 */
#include "search/search_form.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "editor/sorted_combo.h"
#include "ui/msflexgrid.h"

namespace {

constexpr int kMargin = 6;
constexpr int kRightColumn = 100;  // width of the buttons beside the query edit
constexpr int kGridTop = 192;
constexpr int kStatusHeight = 18;

}  // namespace

QPushButton* CSearchForm::AddButton(int id, const QString& caption) {
  auto* button = Add(id, new QPushButton(caption, this));
  // Keeps a focused button from taking over the default role from the search button in a dialog.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, id] { emit Command(id); });
  return button;
}

QWidget* CSearchForm::Control(int id) const { return controls_.Find(id); }

QPushButton* CSearchForm::Button(int id) const { return Control<QPushButton>(id); }

QSize CSearchForm::FormSize() { return {480, 285}; }

// The initialisers already call Add, which stores into controls_, so controls_ must stay declared
// before the widget pointers.
CSearchForm::CSearchForm(QWidget* parent)
    : QWidget(parent),
      query_(Add(form135::kQuery, new QPlainTextEdit(this))),
      history_(Add(form135::kHistory, new QComboBox(this))),
      displayField_(Add(form135::kDisplayField, new CSortedCombo(this))),
      results_(Add(form135::kResults, new CMSFlexGrid(this))),
      status_(Add(form135::kStatus, new QLabel(this))) {
  for (int id : {form135::kQueryLabel, form135::kHistoryLabel, form135::kDisplayFieldLabel, form135::kResultLabel})
    Add(id, new QLabel(this));
  for (int id : {form135::kSearch, form135::kClear, form135::kClose, form135::kTermIndex}) AddButton(id, QString());
  AddButton(form135::kAnd, QStringLiteral("AND"));
  AddButton(form135::kOr, QStringLiteral("OR"));
  AddButton(form135::kNot, QStringLiteral("NOT"));
  AddButton(form135::kOpenParen, QStringLiteral("("));
  AddButton(form135::kCloseParen, QStringLiteral(")"));
  AddButton(form135::kPrevPage, QStringLiteral("<<"));
  AddButton(form135::kNextPage, QStringLiteral(">>"));
  // Button looks the control up by number, so this must follow the AddButton calls.
  Button(form135::kSearch)->setDefault(true);
  // Tab moves on to the next control instead of being typed into the query.
  query_->setTabChangesFocus(true);
  query_->installEventFilter(this);
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  resize(FormSize());
}

bool CSearchForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the query edit presses the default button, the search.
  if (watched == query_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit Command(form135::kSearch);
      // Returning true keeps the key from the edit, which would insert a line break. Modifiers are
      // not examined, so Shift+Enter searches too.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CSearchForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Below 480 by 285 the layout stops shrinking and is clipped, which keeps the computed widths
  // and heights positive.
  const int w = std::max(width(), FormSize().width());
  const int h = std::max(height(), FormSize().height());
  const int right = w - kMargin - kRightColumn;
  // The pointer is used unchecked, so each number placed below must have been added in the
  // constructor.
  auto place = [this](int id, int x, int y, int cx, int cy) { Control(id)->setGeometry(x, y, cx, cy); };
  place(form135::kQueryLabel, kMargin, 4, right - 2 * kMargin, 16);
  place(form135::kQuery, kMargin, 20, right - 2 * kMargin, 48);
  place(form135::kSearch, right, 20, kRightColumn, 22);
  place(form135::kClear, right, 44, kRightColumn, 22);
  place(form135::kClose, right, 72, kRightColumn, 22);
  place(form135::kAnd, kMargin, 72, 44, 22);
  place(form135::kOr, kMargin + 46, 72, 44, 22);
  place(form135::kNot, kMargin + 92, 72, 44, 22);
  place(form135::kOpenParen, kMargin + 138, 72, 28, 22);
  place(form135::kCloseParen, kMargin + 168, 72, 28, 22);
  // Takes the width left over: at 480 pixels right is 374, so the button runs from 210 to 368.
  place(form135::kTermIndex, kMargin + 204, 72, right - 2 * kMargin - 204, 22);
  place(form135::kHistoryLabel, kMargin, 100, w - 2 * kMargin, 16);
  place(form135::kHistory, kMargin, 116, w - 2 * kMargin, 22);
  place(form135::kDisplayFieldLabel, kMargin, 146, 110, 16);
  place(form135::kDisplayField, kMargin + 112, 142, w - 2 * kMargin - 112, 22);
  place(form135::kResultLabel, kMargin, 170, w - 2 * kMargin - 100, 16);
  place(form135::kPrevPage, w - kMargin - 94, 166, 46, 22);
  place(form135::kNextPage, w - kMargin - 46, 166, 46, 22);
  // The grid takes all spare height: at 285 pixels it is 67 high and ends at 259, four pixels
  // above the status line.
  place(form135::kResults, kMargin, kGridTop, w - 2 * kMargin, h - kGridTop - kStatusHeight - 8);
  place(form135::kStatus, kMargin, h - kStatusHeight - 4, w - 2 * kMargin, kStatusHeight);
}
