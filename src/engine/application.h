#pragma once
// Internal to src/engine: the process-wide state of the engine: the application (one per process)
// and its table of spaces. All functions are thread-safe.
#include <memory>
#include <vector>

namespace tyxo {

class Space;

// The application's handle, creating the application when none is live (a second call returns
// the same handle). Raises the process's open-file limit, since every space may hold descriptors.
int NewApplication();
// Deletes every space of the application (closing their files, releasing their locks):
// 0 or kBadHandle.
int DeleteApplication(int app);
// The live application's handle, 0 when there is none.
int CurrentApplication();

// 0: every write is flushed before it returns; 1: writes leave their flushes to the end of the
// batch (the next option 0, or closing the database).
int SetAppOption(int app, int option);
int AppOption();

// A new space of the application (handle > 0), or kBadHandle.
int NewSpace(int app);
int DeleteSpace(int space);
// The space with that handle, null when there is none. Holding the pointer keeps the space
// alive, also when it is deleted meanwhile.
std::shared_ptr<Space> FindSpace(int space);
std::vector<std::shared_ptr<Space>> AllSpaces();

}  // namespace tyxo
