#pragma once
// The command router: every command id is offered to a chain of targets, the active view first,
// then its document, its frame, the main frame and the application (the main frame supplies the
// chain). The first target with a handler runs it.
//
// Enable states: the first target in the chain with an update handler for the id decides; when
// none has one, the command is enabled exactly when some target has a handler. Menus ask before
// they show and the application asks for the toolbar when the event loop goes idle. A command
// that is disabled is not run, whether it comes from a menu, a button or a shortcut.
#include <QList>
#include <functional>
#include <vector>

#include "ui/command_target.h"

class QAction;
class QMenu;
class QObject;
class QString;

namespace ui {

class CommandRouter {
 public:
  using Chain = std::function<std::vector<CommandTarget*>()>;

  void SetChain(Chain chain) { chain_ = std::move(chain); }
  std::vector<CommandTarget*> Targets() const;

  // The state of id as the chain decides it.
  CmdUI Query(int id) const;
  bool IsEnabled(int id) const { return Query(id).Enabled(); }
  // Runs id when it is enabled; true when a handler ran.
  bool Execute(int id) const;

  // An action that carries id (property "commandId") and runs it through the router.
  QAction* MakeAction(int id, const QString& text, QObject* parent) const;
  static int ActionId(const QAction* action);
  // Applies the chain's states to actions that carry a command id (separators are skipped).
  void UpdateActions(const QList<QAction*>& actions) const;
  // Refreshes the menu's actions each time it is about to show.
  void WatchMenu(QMenu* menu) const;

 private:
  Chain chain_;
};

// The process-wide router.
CommandRouter& Router();

}  // namespace ui
