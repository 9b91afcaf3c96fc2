/*
 * Routes a command id through the chain of targets, both to find its state and to run it. The
 * chain is fetched anew for each request, so no target pointer is kept between calls.
 */
#include "ui/command_router.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace ui {

namespace {
constexpr const char* kIdProperty = "commandId";
}

std::vector<CommandTarget*> CommandRouter::Targets() const {
  std::vector<CommandTarget*> targets;
  if (chain_) {
    for (CommandTarget* t : chain_())
      if (t) targets.push_back(t);
  }
  return targets;
}

CmdUI CommandRouter::Query(int id) const {
  // The state starts enabled, so an update handler that only sets the check mark leaves the
  // command enabled.
  CmdUI state(id);
  auto targets = Targets();
  for (CommandTarget* t : targets) {
    if (t->RunUpdate(id, state)) return state;
  }
  bool handled = false;
  for (CommandTarget* t : targets) handled = handled || t->HasCommand(id);
  state.Enable(handled);
  return state;
}

bool CommandRouter::Execute(int id) const {
  if (!IsEnabled(id)) return false;
  for (CommandTarget* t : Targets()) {
    // Returns at once, since the handler may have changed the windows behind the remaining
    // targets.
    if (t->RunCommand(id)) return true;
  }
  return false;
}

QAction* CommandRouter::MakeAction(int id, const QString& text, QObject* parent) const {
  auto* action = new QAction(text, parent);
  action->setProperty(kIdProperty, id);
  // Using the action as context ends the connection with it; the router must outlive the action.
  QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
  return action;
}

int CommandRouter::ActionId(const QAction* action) {
  QVariant v = action ? action->property(kIdProperty) : QVariant();
  return v.isValid() ? v.toInt() : -1;
}

void CommandRouter::UpdateActions(const QList<QAction*>& actions) const {
  for (QAction* action : actions) {
    if (action->isSeparator() || action->menu()) continue;
    int id = ActionId(action);
    if (id < 0) continue;
    CmdUI state = Query(id);
    action->setEnabled(state.Enabled());
    if (state.Checked()) {
      action->setCheckable(true);
      // setChecked does not emit triggered, so refreshing a check mark never runs the command.
      action->setChecked(*state.Checked());
    }
  }
}

void CommandRouter::WatchMenu(QMenu* menu) const {
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateActions(menu->actions()); });
}

CommandRouter& Router() {
  static CommandRouter router;
  return router;
}

}  // namespace ui
