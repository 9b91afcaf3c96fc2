#pragma once
// Internal to src/app: the buttons of toolbar 128 in order (command id 0 is a separator) and their
// icons.
#include <QIcon>
#include <span>

struct ToolbarButton {
  int commandId;
  const char* tip;
};

std::span<const ToolbarButton> ToolbarButtons();
// The icon of a button, from the program's resources (res/toolbar/<id>.png).
QIcon ToolbarIcon(int commandId);
