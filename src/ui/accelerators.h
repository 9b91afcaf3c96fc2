#pragma once
// Accelerator table 128, the keyboard shortcuts of the main window and both document windows.
//
// The shortcuts belong to the main window and are tried before the widget that has the focus
// sees the key: an in-place editor or any other edit inside the window cannot claim these keys
// for itself (Qt's shortcut override is refused for them).
#include <QKeyCombination>
#include <span>

class QWidget;

namespace ui {

class CommandRouter;

struct Accelerator {
  QKeyCombination key;
  int commandId;
};

std::span<const Accelerator> AcceleratorTable();

// Adds the table's shortcuts to window, each running its command through router.
void InstallAccelerators(QWidget* window, const CommandRouter& router);

}  // namespace ui
