/*
 * Edits a text as one line in a wrapping multi-line box. SetTitle and SetText store their values
 * before the dialog opens, and OnInitDialog copies them into the controls. From then on each
 * change is flattened and written back to text_, which GetText returns. An event filter on the box
 * turns Enter into OnOK.
 */
#include "editor/field_text_dlg.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "ui/text.h"

CFieldTextDlg::CFieldTextDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(300, 110);
  edit_ = AddControl(kEdit, new QPlainTextEdit(this));
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  edit_->setFrameShape(QFrame::StyledPanel);
  edit_->installEventFilter(this);
  auto* ok = AddControl(kOk, new QPushButton(QStringLiteral("OK"), this));
  AddControl(kCancel, new QPushButton(QStringLiteral("Cancel"), this));
  ok->setDefault(true);
  PlaceControl(kEdit, 7, 7, 286, 72);
  PlaceControl(kOk, 182, 88, 50, 14);
  PlaceControl(kCancel, 243, 88, 50, 14);
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] { OnChangeEdit(); });
}

void CFieldTextDlg::SetTitle(const std::string& title) {
  title_ = title;
  while (!title_.empty() && title_.back() == ' ') title_.pop_back();
}

std::string CFieldTextDlg::LineBreaksToBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // CR LF counts as one break, so its LF is skipped: "a\r\nb\nc" becomes "a b c".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += ' ';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

void CFieldTextDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(title_));
  // Filling the box must not count as an edit, so its signals are held back and OnChangeEdit does
  // not run.
  const QSignalBlocker blocker(edit_);
  edit_->setPlainText(ui::ToQt(text_));
  edit_->moveCursor(QTextCursor::End);
  edit_->setFocus();
}

void CFieldTextDlg::OnChangeEdit() {
  const std::string typed = ui::FromQt(edit_->toPlainText());
  const std::string flat = LineBreaksToBlanks(typed);
  if (flat != typed) {
    // The caret stays where it was: a break becomes one blank, so positions do not move.
    const int caret = edit_->textCursor().position();
    // Without the blocker setPlainText would call this method again. It also resets the caret,
    // which is why the position was read beforehand.
    const QSignalBlocker blocker(edit_);
    edit_->setPlainText(ui::ToQt(flat));
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(std::min(caret, static_cast<int>(flat.size())));
    edit_->setTextCursor(cursor);
  }
  // text_ follows every change, so it holds the edited text even when the dialog is then
  // cancelled; callers have to look at the dialog's result.
  text_ = flat;
}

bool CFieldTextDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      // Consumed here, the key never reaches the box, which would insert a line break.
      OnOK();
      return true;
    }
  }
  return CDialogBase::eventFilter(watched, event);
}
