#pragma once
// Internal to src/app: the list of open windows at the end of the Window menu, as a
// multiple-document frame keeps it: the Window menu is the popup that holds a window arrangement
// command. Each time it opens, a separator and one item per window of the area follow its own
// items, in the order the windows were opened, "&1 " + title to "&9 " + title and then the plain
// number; the active window's item is checked, and choosing an item activates that window
// (restoring it when minimised).
#include <QObject>
#include <vector>

#include "app/menu_model.h"

class QAction;
class QMdiArea;
class QMenu;

class WindowMenuList : public QObject {
 public:
  // Lives with the menu.
  WindowMenuList(QMenu* menu, QMdiArea* area);

  // Whether a popup is the Window menu.
  static bool IsWindowMenu(const MenuPopup& popup);

  // Puts the current windows into the menu in place of the previous list.
  void Refresh();

 private:
  QMenu* menu_;
  QMdiArea* area_;
  std::vector<QAction*> listed_;
};
