/*
 * Exercises the command router with five recording targets in a fixed chain, without a real
 * window. Each target appends "name:id" to one shared log when its handler runs, so the log shows
 * which target got the command. The cases cover the choice of handler, the enabled state and the
 * refresh of menu actions just before a menu opens.
 */
#include "ui/command_router.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "ui/command_ids.h"

namespace {

// A target that records what it ran.
class Target : public ui::CommandTarget {
 public:
  Target(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Handle(int id) {
    OnCommand(id, [this, id] { log_->push_back(name_ + ":" + std::to_string(id)); });
  }
  void Enable(int id, bool on) {
    OnUpdate(id, [on](ui::CmdUI& state) { state.Enable(on); });
  }
  void Update(int id, std::function<void(ui::CmdUI&)> handler) { OnUpdate(id, std::move(handler)); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Must stay where it is built: the targets keep a pointer to log and the chain lambda captures
// this, so a copy would still point at the old object.
struct Chain {
  std::vector<std::string> log;
  Target view{"view", &log}, document{"document", &log}, frame{"frame", &log}, main{"main", &log}, app{"app", &log};
  ui::CommandRouter router;
  Chain() {
    router.SetChain([this] { return std::vector<ui::CommandTarget*>{&view, &document, &frame, &main, &app}; });
  }
};

}  // namespace

TEST(CommandRouter, TheFirstTargetOfTheChainWithAHandlerRunsIt) {
  Chain c;
  c.app.Handle(1);
  c.main.Handle(1);
  c.document.Handle(1);
  c.app.Handle(2);
  EXPECT_TRUE(c.router.Execute(1));
  EXPECT_TRUE(c.router.Execute(2));
  EXPECT_FALSE(c.router.Execute(3)) << "nobody handles 3";
  EXPECT_EQ(c.log, (std::vector<std::string>{"document:1", "app:2"}));
}

// An update handler outranks the mere presence of a handler, wherever it sits in the chain. Index
// 4 is app and index 3 is main, both after view, which holds the handler.
TEST(CommandRouter, EnableStatesFollowTheUpdateHandlersThenTheHandlers) {
  struct Case {
    const char* what;
    bool handled;
    int updater;  // -1 none, else index of the target with an update handler
    bool updateSays;
    bool enabled;
  } cases[] = {
      {"no handler anywhere", false, -1, true, false},
      {"a handler and no update handler", true, -1, true, true},
      {"an update handler that disables", true, 4, false, false},
      {"an update handler later in the chain still decides", true, 3, false, false},
      {"an update handler enables a command that nobody handles", false, 4, true, true},
  };
  for (const auto& k : cases) {
    Chain c;
    Target* targets[] = {&c.view, &c.document, &c.frame, &c.main, &c.app};
    if (k.handled) c.view.Handle(5);
    if (k.updater >= 0) targets[k.updater]->Enable(5, k.updateSays);
    EXPECT_EQ(c.router.IsEnabled(5), k.enabled) << k.what;
    c.router.Execute(5);
    EXPECT_EQ(c.log.size(), k.handled && k.enabled ? 1u : 0u) << k.what << ": a disabled command never runs";
  }
}

TEST(CommandRouter, MenusAskBeforeTheyShow) {
  Chain c;
  c.main.Handle(ui::cmd::kCloseAll);
  bool allowed = false;
  // Captures allowed by reference, so the second aboutToShow sees the new value.
  c.app.Update(ui::cmd::kCloseAll, [&](ui::CmdUI& s) { s.Enable(allowed); });
  QMenu menu;
  QAction* closeAll = c.router.MakeAction(ui::cmd::kCloseAll, "Close all", &menu);
  QAction* dynamic = c.router.MakeAction(32808, "No command", &menu);
  menu.addAction(closeAll);
  menu.addSeparator();
  menu.addAction(dynamic);
  c.router.WatchMenu(&menu);
  emit menu.aboutToShow();
  EXPECT_FALSE(closeAll->isEnabled());
  EXPECT_FALSE(dynamic->isEnabled());
  allowed = true;
  emit menu.aboutToShow();
  EXPECT_TRUE(closeAll->isEnabled());
  EXPECT_FALSE(dynamic->isEnabled());
  // Qt ignores trigger() on a disabled action, so this has to follow the second aboutToShow. The
  // command runs in main although app decided its state.
  closeAll->trigger();
  EXPECT_EQ(c.log, (std::vector<std::string>{"main:32780"}));
  EXPECT_EQ(ui::CommandRouter::ActionId(dynamic), 32808);
}
