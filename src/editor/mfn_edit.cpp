#include "mfn_edit.h"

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
