// The Tyxo* operations on applications, spaces and records.
#include "engine/api_support.h"
#include "engine/record_store.h"
#include "engine/tyxo.h"

using namespace tyxo;

// Entry points that turn a handle into a space or slot and pass the work on to the engine's own
// functions. Most go through WithSpace or WithSlot, handing over a lambda that does the work;
// TyxoLastMessage and TyxoForceUnlock look the space up themselves.
int TyxoNewApplication() { return NewApplication(); }
int TyxoDeleteApplication(int app) { return DeleteApplication(app); }
int TyxoSetAppOption(int app, int option) { return SetAppOption(app, option); }

int TyxoNewSpace(int app) { return NewSpace(app); }
int TyxoDeleteSpace(int space) { return DeleteSpace(space); }

int TyxoSetMasterFile(int space, std::string_view path) {
  return WithSpace(space, [&](Space& s) { return s.SetMasterFile(path); });
}

int TyxoCreateMasterFile(int space) {
  return WithSpace(space, [](Space& s) { return s.CreateMasterFile(); });
}

int TyxoReadControl(int space, TyxoControl& control) {
  return WithSpace(space, [&](Space& s) { return ReadControl(s, control); });
}

std::string TyxoLastMessage(int space) {
  auto s = FindSpace(space);
  // The result is text, so an unknown handle is answered in words instead of with kBadHandle.
  if (!s) return "no such space";
  std::lock_guard lock(s->Mutex());
  return s->message;
}

int TyxoReadRecord(int space, int slot, int mfn) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return ReadRecord(s, slot, mfn, false); });
}

int TyxoReadRecordLocked(int space, int slot, int mfn) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return ReadRecord(s, slot, mfn, true); });
}

int TyxoUnlockRecord(int space) {
  return WithSpace(space, [](Space& s) { return UnlockRecords(s); });
}

int TyxoForceUnlock(int space) {
  // Not under the space's own mutex: it takes the lock sets of other spaces.
  auto s = FindSpace(space);
  if (!s) return kBadHandle;
  return ForceUnlock(*s);
}

int TyxoNewRecord(int space, int slot) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return NewRecord(s, slot, false); });
}

int TyxoAppendRecords(int space, std::vector<tyxo::Record>& records) {
  return WithSpace(space, [&](Space& s) { return AppendRecords(s, records); });
}

int TyxoNewRecordLocked(int space, int slot) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return NewRecord(s, slot, true); });
}

int TyxoResetRecord(int space, int slot) {
  return WithSlot(space, slot, [](Space&, Record& r) {
    // Replaces MFN, deleted flag and fields together, in memory only: the stored record and any
    // locks stay as they are.
    r = Record{};
    return kOk;
  });
}

int TyxoWriteRecord(int space, int slot) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return WriteRecord(s, slot, false); });
}

int TyxoWriteRecordUnlock(int space, int slot) {
  return WithSlot(space, slot, [&](Space& s, Record&) { return WriteRecord(s, slot, true); });
}

int TyxoUndeleteRecord(int space, int slot) {
  return WithSlot(space, slot, [](Space&, Record& r) {
    // Clears the flag in the slot only; the stored record stays deleted until the slot is written.
    r.deleted = false;
    return kOk;
  });
}

int TyxoCopyRecord(int fromSpace, int fromSlot, int toSpace, int toSlot) {
  // Copying through a local means the two spaces are held one after the other, never nested.
  // Otherwise one thread copying space 1 to 2 and another copying 2 to 1 could each wait for the
  // other.
  Record copy;
  int rc = WithSlot(fromSpace, fromSlot, [&](Space&, Record& r) {
    copy = r;
    return kOk;
  });
  // A bad source returns here, before the destination slot is touched.
  if (rc != kOk) return rc;
  return WithSlot(toSpace, toSlot, [&](Space&, Record& r) {
    r = std::move(copy);
    return kOk;
  });
}

int TyxoGetRecordMfn(int space, int slot) {
  // MFN and status share the int: 12 is an MFN, 0 means none yet, a negative value is a failure.
  return WithSlot(space, slot, [](Space&, Record& r) { return r.mfn; });
}
