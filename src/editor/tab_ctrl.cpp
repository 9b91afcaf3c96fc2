/*
 * Draws a framed panel under a QTabBar and reports clicks on its tabs. The bar does the selecting;
 * an event filter on it watches for the left button's release over a tab and queues Click.
 * Selecting a tab from code raises no Click.
 */
#include "tab_ctrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include "ui/text.h"

CTabCtrl::CTabCtrl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(true);
  bar_->installEventFilter(this);
  bar_->move(2, 0);
}

int CTabCtrl::ItemCount() const { return bar_->count(); }

void CTabCtrl::DeleteAllItems() {
  while (bar_->count() > 0) bar_->removeTab(0);
}

void CTabCtrl::InsertItem(int position, const std::string& caption) {
  bar_->insertTab(position, ui::ToQt(caption));
  bar_->adjustSize();
  // The handler does not use its event, so it also serves to lay out the bar again after a change.
  resizeEvent(nullptr);
}

std::string CTabCtrl::ItemText(int index) const { return ui::FromQt(bar_->tabText(index)); }

int CTabCtrl::CurFocus() const { return bar_->currentIndex(); }

void CTabCtrl::SetCurFocus(int index) {
  // An index out of range is ignored, so this may be called without tabs.
  if (index >= 0 && index < bar_->count()) bar_->setCurrentIndex(index);
}

void CTabCtrl::SetItemSize(int /*width*/, int height) {
  itemHeight_ = height;
  resizeEvent(nullptr);
}

bool CTabCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bar_ && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton && bar_->tabAt(me->position().toPoint()) >= 0) {
      // The press has moved the selection; the click is reported once the release is done.
      QMetaObject::invokeMethod(this, &CTabCtrl::Click, Qt::QueuedConnection);
    }
  }
  // The release is passed on, so the bar still handles it itself.
  return QWidget::eventFilter(watched, event);
}

void CTabCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionTabWidgetFrame opt;
  opt.initFrom(this);
  // The frame starts on the bar's last pixel row so that they join: with a bar 24 high in a
  // control 200 high, it runs from 23 for 177 pixels.
  opt.rect = QRect(0, bar_->height() - 1, width(), height() - bar_->height() + 1);
  opt.shape = QTabBar::RoundedNorth;
  opt.tabBarSize = bar_->size();
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

void CTabCtrl::resizeEvent(QResizeEvent*) {
  QSize hint = bar_->sizeHint();
  // A set height of 30 gives at least 36; the bar's own hint wins when larger.
  int h = std::max(hint.height(), itemHeight_ + 6);
  bar_->setGeometry(2, 0, std::max(0, std::min(hint.width(), width() - 4)), h);
  update();
}
