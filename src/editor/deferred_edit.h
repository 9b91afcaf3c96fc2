#pragma once
// Internal to src/editor: the deferred start of an in-place edit (after a double-click or Enter on
// a grid): one timer and one target grid for the whole process, so that at most one deferred edit
// is pending, aimed at whichever grid asked last. The edit falls due once, 200 ms after the last
// request, and never reaches a grid that has gone away.
class CEditableGrid;

namespace deferred_edit {

constexpr int kDelayMs = 200;

// Aims the pending edit at the grid and (re)starts the 200 ms.
void Start(CEditableGrid* grid);
// Stops the timer; the grid stays named as the last one that asked.
void Stop();
// A grid going away: when it is the pending one, the edit is dropped.
void Forget(CEditableGrid* grid);

CEditableGrid* PendingGrid();
bool TimerActive();

}  // namespace deferred_edit
