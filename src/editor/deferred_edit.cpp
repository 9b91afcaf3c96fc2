/*
 * Keeps one single-shot timer and one target grid; Start replaces the target and restarts the
 * delay, so a newer request supersedes an earlier one.
 */
#include "deferred_edit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "editor/editable_grid.h"

namespace deferred_edit {

namespace {

// Qt sets this to null when the grid is destroyed, so a late timeout finds no target.
QPointer<CEditableGrid> g_pending;
QPointer<QTimer> g_timer;

QTimer* Timer() {
  if (!g_timer) {
    // Owned by the application object, so it goes with it.
    g_timer = new QTimer(QCoreApplication::instance());
    g_timer->setSingleShot(true);
    g_timer->setInterval(kDelayMs);
    QObject::connect(g_timer, &QTimer::timeout, [] {
      if (CEditableGrid* grid = g_pending.data()) grid->OnDeferredEdit();
    });
  }
  return g_timer;
}

}  // namespace

void Start(CEditableGrid* grid) {
  g_pending = grid;
  Timer()->start();
}

void Stop() {
  if (g_timer) g_timer->stop();
}

void Forget(CEditableGrid* grid) {
  // An edit pending for another grid must survive this one going away.
  if (g_pending.data() != grid) return;
  g_pending = nullptr;
  Stop();
}

CEditableGrid* PendingGrid() { return g_pending.data(); }

bool TimerActive() { return g_timer && g_timer->isActive(); }

}  // namespace deferred_edit
