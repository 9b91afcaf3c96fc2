#pragma once
// A receiver of commands: it keeps a handler per command id and, optionally, an update handler
// that decides whether the command is enabled (and checked) before a menu shows it.
#include <functional>
#include <map>
#include <optional>

namespace ui {

// The state an update handler sets for one command.
class CmdUI {
 public:
  explicit CmdUI(int id) : id_(id) {}
  int Id() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; }
  void SetCheck(bool on = true) { checked_ = on; }
  bool Enabled() const { return enabled_; }
  std::optional<bool> Checked() const { return checked_; }

 private:
  int id_;
  bool enabled_ = true;
  std::optional<bool> checked_;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  bool HasCommand(int id) const { return commands_.count(id) != 0; }
  bool HasUpdate(int id) const { return updates_.count(id) != 0; }
  // Runs the handler of id; false when this target has none.
  bool RunCommand(int id);
  // Runs the update handler of id; false when this target has none.
  bool RunUpdate(int id, CmdUI& state);

 protected:
  void OnCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
  void OnUpdate(int id, std::function<void(CmdUI&)> handler) { updates_[id] = std::move(handler); }

 private:
  std::map<int, std::function<void()>> commands_;
  std::map<int, std::function<void(CmdUI&)>> updates_;
};

}  // namespace ui
