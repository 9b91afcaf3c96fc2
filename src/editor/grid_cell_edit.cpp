/*
 * Wraps a single-line or multi-line Qt text edit that floats over a grid cell, and turns what
 * happens in it into signals for the owner grid. Text changes go through OnTextChanged to
 * HandleChange, which takes out inserted "^" characters, records the result in lastText_ and emits
 * Changed. Key releases and focus loss come in through the event filter and end in OnKeyUp and
 * OnKillFocus. keyUpGuard_ ties these paths together: while it is set, neither Changed nor
 * FocusLeft goes out, so hiding the editor after Enter or Esc does not deliver the text a second
 * time. Handlers hold a QPointer to the editor because a slot may delete it.
 */
#include "grid_cell_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/active_record_view.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

constexpr std::uint32_t kWarningRed = 0x0000FF;  // 0x00BBGGRR: red 255

// Enter from either key, Esc, or 0 for any other key.
int EditKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Qt::Key_Return;
    case Qt::Key_Escape: return Qt::Key_Escape;
    default: return 0;
  }
}

// The range [first, last) of now that changing before into now inserted. Typing and pasting leave
// the caret right after what they inserted: when the text after the caret is how before ended,
// the insertion ends at the caret (which settles where a repeated character such as a "^" typed
// before a loaded "^" went in). Otherwise the longest common start and end decide.
std::pair<qsizetype, qsizetype> InsertedRange(const QString& before, const QString& now, int caret) {
  // tail counts the characters after the caret. With "^a" loaded and "^" typed in front, now is
  // "^^a" and the caret is 1, so tail is 2 and the range is [0, 1), the typed character. Comparing
  // from the start alone would give [1, 2), the loaded one.
  qsizetype tail = now.size() - caret;
  bool anchored = caret >= 0 && tail >= 0 && tail <= before.size() &&
                  QStringView(now).sliced(caret) == QStringView(before).sliced(before.size() - tail);
  qsizetype prefix = 0, suffix = 0;
  if (anchored) {
    suffix = tail;
    // The limit stops the common start from running into the part of before that already counts as
    // the common end. Replacing "b" in "abc" by "xy" gives "axyc" with the caret at 3, prefix 1
    // and the range [1, 3).
    qsizetype limit = std::min<qsizetype>(caret, before.size() - tail);
    while (prefix < limit && now[prefix] == before[prefix]) ++prefix;
  } else {
    qsizetype common = std::min(now.size(), before.size());
    while (prefix < common && now[prefix] == before[prefix]) ++prefix;
    // Stopping at common - prefix keeps the two ends from overlapping in the shorter text; a pure
    // deletion so gives an empty range.
    while (suffix < common - prefix && now[now.size() - 1 - suffix] == before[before.size() - 1 - suffix])
      ++suffix;
  }
  return {prefix, now.size() - suffix};
}

}  // namespace

CGridCellEdit::CGridCellEdit(CEditableGrid* owner, Style style, QWidget* parent)
    : QWidget(parent), owner_(owner), style_(style) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* inner = nullptr;
  if (style_ == Style::MultiLine) {
    multi_ = new QPlainTextEdit(this);
    // Tab moves the focus on instead of putting a tab character into the field text.
    multi_->setTabChangesFocus(true);
    multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    multi_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(multi_, &QPlainTextEdit::textChanged, this, &CGridCellEdit::OnTextChanged);
    inner = multi_;
  } else {
    single_ = new QLineEdit(this);
    connect(single_, &QLineEdit::textChanged, this, &CGridCellEdit::OnTextChanged);
    inner = single_;
  }
  layout->addWidget(inner);
  // The filter sits on the inner control because that one holds the focus and receives the keys,
  // not this wrapper.
  inner->installEventFilter(this);
  setFocusProxy(inner);
  hide();
}

// The inner control is a child and is destroyed by the QWidget base after this class's own part is
// gone. Cutting the filter and the connections here keeps a late focus or text event from reaching
// a half-destroyed editor.
CGridCellEdit::~CGridCellEdit() {
  if (QWidget* inner = EditWidget()) {
    inner->removeEventFilter(this);
    inner->disconnect(this);
  }
}

QWidget* CGridCellEdit::EditWidget() const {
  if (multi_) return multi_;
  return single_;
}

QString CGridCellEdit::CurrentText() const { return multi_ ? multi_->toPlainText() : single_->text(); }

std::string CGridCellEdit::Text() const { return ui::FromQt(CurrentText()); }

void CGridCellEdit::LoadText(const std::string& text) {
  // Both setPlainText and setText emit textChanged; loading_ makes OnTextChanged ignore it.
  loading_ = true;
  if (multi_) {
    multi_->setPlainText(ui::ToQt(text));
    multi_->moveCursor(QTextCursor::Start);
  } else {
    single_->setText(ui::ToQt(text));
    single_->setCursorPosition(0);
  }
  loading_ = false;
  // The next change is compared with this text, so a "^" that was loaded does not count as
  // inserted.
  lastText_ = CurrentText();
  if (style_ == Style::SingleLine) {
    // A single-line edit control reports its new text as a change; the owner must not hear it.
    bool guard = keyUpGuard_;
    keyUpGuard_ = true;
    HandleChange(false);
    // The former value is put back rather than false, because OnKeyUp calls LoadText with the
    // guard already set and still needs it afterwards.
    keyUpGuard_ = guard;
  }
}

// No flag is raised here, so the insertion runs through HandleChange as typing does and a "^" in
// the text is taken out again.
void CGridCellEdit::InsertTyped(const std::string& text) {
  if (multi_) {
    multi_->insertPlainText(ui::ToQt(text));
  } else {
    single_->insert(ui::ToQt(text));
  }
}

void CGridCellEdit::SelectAll() {
  if (multi_) {
    multi_->selectAll();
  } else {
    single_->selectAll();
  }
}

void CGridCellEdit::ClearSelection() {
  if (multi_) {
    QTextCursor cursor = multi_->textCursor();
    cursor.clearSelection();
    multi_->setTextCursor(cursor);
  } else {
    int position = single_->cursorPosition();
    single_->deselect();
    single_->setCursorPosition(position);
  }
}

std::pair<int, int> CGridCellEdit::Selection() const {
  if (multi_) {
    const QTextCursor cursor = multi_->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
  }
  // QLineEdit reports -1 as the selection start when nothing is selected, so the caret stands in
  // for both ends.
  if (!single_->hasSelectedText()) return {single_->cursorPosition(), single_->cursorPosition()};
  const int start = single_->selectionStart();
  return {start, start + static_cast<int>(single_->selectedText().size())};
}

void CGridCellEdit::Select(int start, int end) {
  const int length = static_cast<int>(CurrentText().size());
  // start is clamped first because it is the lower bound for end. Select(8, 3) in a text of 5
  // characters gives 5 and 5, an empty selection at the end.
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);
  if (multi_) {
    QTextCursor cursor = multi_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    multi_->setTextCursor(cursor);
  } else {
    single_->setSelection(start, end - start);
  }
}

int CGridCellEdit::CursorPosition() const {
  return multi_ ? multi_->textCursor().position() : single_->cursorPosition();
}

void CGridCellEdit::SetCursorPosition(int position) {
  if (multi_) {
    QTextCursor cursor = multi_->textCursor();
    // QTextCursor does not move to a position outside the document, hence the clamp; QLineEdit
    // limits the position itself.
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(multi_->toPlainText().size())));
    multi_->setTextCursor(cursor);
    multi_->ensureCursorVisible();
  } else {
    single_->setCursorPosition(position);
  }
}

void CGridCellEdit::SetMaxLength(int n) {
  // Zero or less restores 32767, QLineEdit's default limit. The multi-line editor ignores the
  // call.
  if (single_) single_->setMaxLength(n > 0 ? n : 32767);
}

void CGridCellEdit::Undo() {
  if (multi_) {
    multi_->undo();
  } else {
    single_->undo();
  }
}

void CGridCellEdit::ShowAt(const QRect& rect) {
  setGeometry(rect);
  show();
  raise();
  EditWidget()->setFocus(Qt::OtherFocusReason);
}

// ---- changes ----

void CGridCellEdit::OnTextChanged() {
  if (loading_ || adjusting_) return;
  HandleChange(true);
}

void CGridCellEdit::HandleChange(bool byUser) {
  QPointer<CGridCellEdit> alive(this);
  IActiveRecordView* view = ActiveRecordView();
  // The old warning must go before a new one can be shown; otherwise ShowDelimiterWarning would
  // save the red warning as the help cell's own content.
  if (warningShown_) RestoreHelpCell();
  if (byUser) RemoveInsertedDelimiters(view);
  lastText_ = CurrentText();
  if (view) QueueUpdatedOnce(*view);
  // The guard also stops recursion: when a slot of Changed alters the text again, that change is
  // handled but not signalled.
  if (!keyUpGuard_) {
    keyUpGuard_ = true;
    emit Changed();
    if (!alive) return;
    keyUpGuard_ = false;
  }
}

// Pasting "x^y" after the "a" of "ab" gives "ax^yb" with the caret at 4. The inserted range is [1,
// 4), the "^" at 2 is removed and the caret goes to 3, leaving "axyb".
void CGridCellEdit::RemoveInsertedDelimiters(IActiveRecordView* view) {
  QString now = CurrentText();
  int caret = CursorPosition();
  auto [first, last] = InsertedRange(lastText_, now, caret);
  std::vector<int> found;
  for (qsizetype i = first; i < last; ++i)
    if (now[i] == QLatin1Char('^')) found.push_back(static_cast<int>(i));
  if (found.empty()) return;

  ShowDelimiterWarning(view);
  int before = static_cast<int>(std::count_if(found.begin(), found.end(), [&](int p) { return p < caret; }));
  // Each removal emits textChanged; adjusting_ keeps it from re-entering HandleChange, which
  // records the final text itself once this method returns.
  adjusting_ = true;
  if (multi_) {
    QTextCursor cursor(multi_->document());
    // The edit block makes all removals one undo step. They run from the back so that the
    // positions still to be handled stay valid.
    cursor.beginEditBlock();
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
      cursor.setPosition(*it);
      cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    cursor.endEditBlock();
  } else {
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
      single_->setSelection(*it, 1);
      single_->del();
    }
  }
  SetCursorPosition(caret - before);
  adjusting_ = false;
}

void CGridCellEdit::ShowDelimiterWarning(IActiveRecordView* view) {
  CMSFlexGrid* help = view ? view->HelpLineGrid() : nullptr;
  // Without a help grid or a cell in it no warning appears and warningShown_ stays false, but the
  // caller removes the delimiters all the same.
  if (!help || help->Rows() < 1 || help->Cols() < 1) return;
  // The cell properties below act on the grid's current cell, so cell (0, 0) is made current
  // before its format is read or set.
  help->SetRow(0);
  help->SetCol(0);
  saved_.alignment = help->CellAlignment();
  saved_.foreColor = help->CellForeColor();
  saved_.bold = help->CellFontBold();
  saved_.fontSize = help->CellFontSize();
  saved_.text = help->Text();
  help->SetCellAlignment(CMSFlexGrid::kAlignCenterCenter);
  help->SetCellForeColor(kWarningRed);
  help->SetCellFontBold(true);
  help->SetCellFontSize(12);
  help->SetTextMatrix(0, 0, Msg(msg::kDelimiterWarning));
  warningGrid_ = help;
  warningShown_ = true;
}

void CGridCellEdit::RestoreHelpCell() {
  // Flag and pointer are cleared before the early return, so a help grid that was deleted
  // meanwhile, which leaves the QPointer null, does not keep the warning state alive.
  warningShown_ = false;
  CMSFlexGrid* help = warningGrid_.data();
  warningGrid_ = nullptr;
  if (!help || help->Rows() < 1 || help->Cols() < 1) return;
  help->SetRow(0);
  help->SetCol(0);
  help->SetCellAlignment(saved_.alignment);
  help->SetCellForeColor(saved_.foreColor);
  help->SetCellFontBold(saved_.bold);
  help->SetCellFontSize(saved_.fontSize);
  help->SetTextMatrix(0, 0, saved_.text);
}

// ---- keys and focus ----

bool CGridCellEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != EditWidget()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Refusing the override lets the main window's shortcuts take the key first.
      event->ignore();
      return true;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (int k = EditKey(key)) {
        // The press is remembered so that only its own release acts. An Enter pressed before the
        // editor had the focus, and released in it, commits nothing.
        pressedKey_ = k;
        key->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      int k = EditKey(key);
      // A held key produces auto-repeat releases; they are skipped so that the action runs once,
      // on the real release.
      if (k && !key->isAutoRepeat() && k == pressedKey_) {
        pressedKey_ = 0;
        key->accept();
        OnKeyUp(k);
        return true;
      }
      break;
    }
    case QEvent::FocusOut:
      // A popup (the edit's own context menu) takes the focus only for a moment.
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) OnKillFocus();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void CGridCellEdit::OnKeyUp(int key) {
  QPointer<CGridCellEdit> alive(this);
  bool guard = keyUpGuard_;
  // hide() takes the focus away and so leads to OnKillFocus. With the guard set, that call emits
  // no FocusLeft for text Enter has just committed or Esc has given up.
  keyUpGuard_ = true;
  if (key == Qt::Key_Return) {
    std::string text = Text();
    emit Committed(text);
    if (!alive) return;
    LoadText("");
    hide();
    if (IActiveRecordView* view = ActiveRecordView()) view->ValidateLeftRow();
    if (!alive) return;
  } else if (key == Qt::Key_Escape) {
    // The grid puts its cell's text back and hears it as a change.
    emit Escaped();
    if (!alive) return;
    hide();
    emit Restored();
  }
  keyUpGuard_ = guard;
}

void CGridCellEdit::OnKillFocus() {
  QPointer<CGridCellEdit> alive(this);
  IActiveRecordView* view = ActiveRecordView();
  // Unless Enter or Esc caused it, the text typed so far stays in the cell; this needs no view.
  if (!keyUpGuard_) {
    emit FocusLeft(Text());
    if (!alive) return;
    hide();
  }
  // This runs whatever ended the edit, because CMarcFieldGrid::BeginEdit takes the scroll bars
  // away when it opens the editor.
  if (view) {
    if (CMSFlexGrid* fieldGrid = view->FieldGrid()) fieldGrid->SetScrollBars(CMSFlexGrid::kScrollVertical);
  }
}
