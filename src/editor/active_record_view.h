#pragma once
// Internal to src/editor: what the in-place editors need of the record view that is active when
// they act. The record view implements it; the main frame names the active one (none while no
// record view is active, for instance while the search window is), and the editors take it anew
// each time they act.
#include <string>

class CMSFlexGrid;

class IActiveRecordView {
 public:
  virtual ~IActiveRecordView() = default;

  // The change-logged flag: an "Updated" entry is queued for the record being edited.
  virtual bool ChangeLogged() const = 0;
  virtual void SetChangeLogged(bool logged) = 0;
  // Queues a change-log entry with the action for the view's database and current MFN,
  // stamped with the current local date and time.
  virtual void QueueChangeLogEntry(const std::string& action) = 0;
  // Validates the grid row being left (after Enter in a cell editor).
  virtual void ValidateLeftRow() = 0;
  // The help line grid, where the delimiter warning shows, and the field grid; may be null.
  virtual CMSFlexGrid* HelpLineGrid() = 0;
  virtual CMSFlexGrid* FieldGrid() = 0;
};

// The process-wide active record view; null when none is active. A view that goes away while it
// is the active one clears it (ClearActiveRecordView with itself).
IActiveRecordView* ActiveRecordView();
void SetActiveRecordView(IActiveRecordView* view);
void ClearActiveRecordView(IActiveRecordView* view);  // only when it is the active one

// The first change of a record: queues the view's "Updated" entry unless one is queued already.
void QueueUpdatedOnce(IActiveRecordView& view);
