#pragma once
// Internal to src/engine: reading, locking and writing the records of a space's master file. The
// caller holds the space's mutex.
#include "engine/space.h"

struct TyxoControl;

namespace tyxo {

int ReadRecord(Space& space, int slot, int mfn, bool lock);
int NewRecord(Space& space, int slot, bool lock);
int WriteRecord(Space& space, int slot, bool unlockAll);
// Appends records as new records under consecutive MFNs in one batch (record_store.cpp): the
// first MFN, or a negative status with nothing handed out.
int AppendRecords(Space& space, std::vector<Record>& records);
int ReadControl(Space& space, TyxoControl& control);
int UnlockRecords(Space& space);
// Releases the locks of every space of the application on the same database.
int ForceUnlock(Space& space);

}  // namespace tyxo
