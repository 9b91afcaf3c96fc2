/*
 * Holds the box's background both as a plain number and in the Qt palette, and turns two keys into
 * actions for the record view. Text crosses between Windows text and Qt text in WindowText and
 * SetWindowText.
 */
#include "mfn_edit.h"

#include <QKeyEvent>
#include <QPalette>

#include "platform/decimal.h"
#include "ui/colors.h"
#include "ui/text.h"

CMfnEdit::CMfnEdit(QWidget* parent) : QLineEdit(parent) { SetBackColor(backColor_); }

std::string CMfnEdit::WindowText() const { return ui::FromQt(text()); }

void CMfnEdit::SetWindowText(const std::string& text) { setText(ui::ToQt(text)); }

void CMfnEdit::SetBackColor(std::uint32_t color) {
  backColor_ = color;
  QPalette p = palette();
  // A disabled box keeps the colour it was given.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Base, ui::ToQColor(color));
  }
  // Disabled text takes the active text colour, so a switched-off box looks the same as one in
  // use.
  p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
  setPalette(p);
}


// Both keys end by giving the focus to the parent; Enter does so after the signal, whatever its
// receivers focused.
void CMfnEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (event->key() == Qt::Key_Escape) {
    clear();
    hide();
    if (parentWidget()) parentWidget()->setFocus();
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The number the text starts with; text that does not start with digits gives 0.
    std::size_t pos = 0;
    const int mfn = static_cast<int>(platform::ReadDigits(WindowText(), pos, INT_MAX).value_or(0));
    emit MfnEntered(mfn);
    if (parentWidget()) parentWidget()->setFocus();
  }
}
