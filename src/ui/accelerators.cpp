/*
 * Binds the shortcut table to a window and keeps focused widgets from claiming its keys.
 * InstallAccelerators makes one router action per entry, then puts an OverrideFilter on the
 * application, which answers the override question Qt asks before a shortcut fires.
 */
#include "ui/accelerators.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/command_ids.h"
#include "ui/command_router.h"

namespace ui {

namespace {

const Accelerator kTable[] = {
    {QKeyCombination(Qt::ControlModifier, Qt::Key_N), cmd::kFileNew},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_O), cmd::kFileOpen},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_S), cmd::kFileSave},
    {QKeyCombination(Qt::NoModifier, Qt::Key_F6), cmd::kNextPane},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), cmd::kPrevPane},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_Z), cmd::kEditUndo},
};

bool InTable(QKeyCombination key) {
  for (const auto& a : kTable)
    if (a.key == key) return true;
  return false;
}

// Refuses the shortcut override of any widget of the window for the keys of the table, so the
// window's shortcuts win over the focused widget's own handling.
class OverrideFilter : public QObject {
 public:
  OverrideFilter(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events for the whole application, so widgets in other windows, dialogs
    // included, are let through.
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!InTable(key->keyCombination())) return false;
    // Ignoring the event and returning true hides the question from the widget, so Qt goes on to
    // the shortcut.
    event->ignore();
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

std::span<const Accelerator> AcceleratorTable() { return kTable; }

void InstallAccelerators(QWidget* window, const CommandRouter& router) {
  for (const auto& a : kTable) {
    // The action keeps a pointer to router, which must outlive it.
    QAction* action = router.MakeAction(a.commandId, QString(), window);
    action->setShortcut(QKeySequence(a.key));
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  // The window owns the filter, so both go together.
  qApp->installEventFilter(new OverrideFilter(window));
}

}  // namespace ui
