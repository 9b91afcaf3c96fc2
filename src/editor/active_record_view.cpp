/*
 * Holds the one pointer through which the editors reach the record view, without owning the view.
 */
#include "active_record_view.h"

namespace {
IActiveRecordView* g_activeView = nullptr;
}

IActiveRecordView* ActiveRecordView() { return g_activeView; }
void SetActiveRecordView(IActiveRecordView* view) { g_activeView = view; }

void ClearActiveRecordView(IActiveRecordView* view) {
  // A view made active in the meantime keeps its place.
  if (g_activeView == view) g_activeView = nullptr;
}

void QueueUpdatedOnce(IActiveRecordView& view) {
  if (view.ChangeLogged()) return;
  view.QueueChangeLogEntry("Updated");
  view.SetChangeLogged(true);
}
