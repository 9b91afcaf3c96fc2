/*
 * Registers widgets by number, lays them out in dialog units and runs the dialog modally.
 * RegisterControl must come before PlaceControl, which does nothing for an unknown id. The OK and
 * Cancel buttons are connected to virtual methods, so a derived dialog can decide what they do.
 */
#include "ui/dialog_base.h"

#include <QAbstractButton>
#include <QPushButton>
#include <cmath>

namespace ui {

CDialogBase::CDialogBase(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {}

QWidget* CDialogBase::Control(int id) const {
  return controls_.Find(id);
}

void CDialogBase::RegisterControl(int id, QWidget* widget) {
  if (!widget) return;
  if (widget->parentWidget() == nullptr) widget->setParent(this);
  controls_.Add(id, widget);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (id == platform::IDOK) connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (id == platform::IDCANCEL) connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  }
  // Qt makes push buttons in a dialog auto-default, and Enter would then click the one that has
  // the focus.
  if (auto* push = qobject_cast<QPushButton*>(widget)) push->setAutoDefault(false);
}

void CDialogBase::PlaceControl(int id, int x, int y, int width, int height) {
  if (QWidget* w = Control(id)) w->setGeometry(DluRect(x, y, width, height));
}

void CDialogBase::SetDialogSize(int width, int height) { setFixedSize(DluToPixelsX(width), DluToPixelsY(height)); }

void CDialogBase::InitDialog() { OnInitDialog(); }

int CDialogBase::RunModal() {
  InitDialog();
  return exec();
}

// Halves round away from zero: 7 units are 10.5 and give 11 pixels.
int CDialogBase::DluToPixelsX(int units) { return static_cast<int>(std::lround(units * 1.5)); }
int CDialogBase::DluToPixelsY(int units) { return static_cast<int>(std::lround(units * 1.625)); }

QRect CDialogBase::DluRect(int x, int y, int width, int height) {
  return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(width), DluToPixelsY(height));
}

}  // namespace ui
