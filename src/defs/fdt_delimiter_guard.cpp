#include "defs/fdt_delimiter_guard.h"

#include <QLabel>
#include <QLineEdit>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/text.h"

FdtDelimiterGuard::FdtDelimiterGuard(QLabel* warning, QObject* parent) : QObject(parent), warning_(warning) {
  warning_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  warning_->setWordWrap(true);
  warning_->clear();
}

void FdtDelimiterGuard::Watch(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnEdited(edit); });
}

void FdtDelimiterGuard::ClearWarning() {
  shown_ = false;
  warning_->clear();
}

void FdtDelimiterGuard::OnEdited(QLineEdit* edit) {
  ClearWarning();
  const QString text = edit->text();
  if (!text.contains(QLatin1Char('^'))) return;
  const int caret = edit->cursorPosition();
  const int before = static_cast<int>(text.left(caret).count(QLatin1Char('^')));
  QString kept = text;
  kept.remove(QLatin1Char('^'));
  // setText is no edit of the cataloguer: the guard does not hear it again. It does signal the
  // change, so the dialog's value follows the kept text.
  edit->setText(kept);
  edit->setCursorPosition(caret - before);
  warning_->setText(ui::ToQt(Msg(msg::kDelimiterWarning)));
  shown_ = true;
}
