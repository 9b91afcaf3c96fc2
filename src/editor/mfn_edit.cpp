#include "mfn_edit.h"

#include <QKeyEvent>
#include <QPalette>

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
  p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
  setPalette(p);
}

namespace {

// The leading digits of the text as a number; text that does not start with digits gives 0.
int LeadingNumber(const std::string& text) {
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 2147483647LL) return 2147483647;
  }
  return static_cast<int>(n);
}

}  // namespace

void CMfnEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (event->key() == Qt::Key_Escape) {
    clear();
    hide();
    if (parentWidget()) parentWidget()->setFocus();
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int mfn = LeadingNumber(WindowText());
    emit MfnEntered(mfn);
    if (parentWidget()) parentWidget()->setFocus();
  }
}
