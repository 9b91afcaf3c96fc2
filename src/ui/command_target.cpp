#include "ui/command_target.h"

namespace ui {

bool CommandTarget::RunCommand(int id) {
  auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  auto handler = it->second;  // the handler may rebuild this target's tables
  handler();
  return true;
}

bool CommandTarget::RunUpdate(int id, CmdUI& state) {
  auto it = updates_.find(id);
  if (it == updates_.end()) return false;
  auto handler = it->second;
  handler(state);
  return true;
}

}  // namespace ui
