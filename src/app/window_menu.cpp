#include "app/window_menu.h"

#include <QMdiArea>
#include <QMenu>

#include "app/documents.h"

namespace {
// The command ids the class library gives its window commands.
constexpr int kFirstWindowCommand = 57648;
constexpr int kLastWindowCommand = 57663;
}  // namespace

WindowMenuList::WindowMenuList(QMenu* menu, QMdiArea* area) : QObject(menu), menu_(menu), area_(area) {
  connect(menu_, &QMenu::aboutToShow, this, &WindowMenuList::Refresh);
}

bool WindowMenuList::IsWindowMenu(const MenuPopup& popup) {
  for (const MenuItem& item : popup.items)
    if (!item.separator && item.commandId >= kFirstWindowCommand && item.commandId <= kLastWindowCommand) return true;
  return false;
}

void WindowMenuList::Refresh() {
  for (QAction* action : listed_) {
    menu_->removeAction(action);
    action->deleteLater();
  }
  listed_.clear();
  if (!area_) return;
  const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  listed_.push_back(menu_->addSeparator());
  QMdiSubWindow* current = area_->currentSubWindow();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    ++number;
    QString caption = (number <= 9 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(number) + window->windowTitle();
    QAction* action = menu_->addAction(caption);
    action->setCheckable(true);
    action->setChecked(window == current);
    QMdiArea* area = area_;
    connect(action, &QAction::triggered, window, [area, window] {
      if (window->isMinimized()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window)) frame->RestoreFromMinimized();
        else window->showNormal();
      }
      area->setActiveSubWindow(window);
    });
    listed_.push_back(action);
  }
}
