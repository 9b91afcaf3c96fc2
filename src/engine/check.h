#pragma once
// Verification of a record store: every version of B.mst is read and checked, and every entry of
// B.xrf must point at an intact version of its MFN. Bytes that no entry points at (a version cut
// short by an interrupted write, a version written but not yet referenced) are noted, not errors.
// A B.xrf that ends before the entry of an MFN below the next MFN is cut short (an error), since
// the engine extends the file over an MFN before it hands it out.
//
// A check may run while others write: it holds the write gate shared (so no repair runs
// meanwhile), reads the entries before it scans B.mst, and reads an entry again when it changed
// under it. A repair holds the database's exclusive lock and the write gate exclusively, so no
// MFN is handed out and no record written while it works.
//
// The repair rebuilds B.xrf from B.mst: entries that point at intact versions are kept; a damaged
// entry is mended from the version it described; a record whose newest version is damaged goes
// back to the version before it; entries lost from a cut-short file take the newest intact
// version of their MFN. A missing, damaged or mismatched B.xrf is rebuilt whole from the newest
// versions. It also repairs the header of B.mst (its next MFN must lie past every version).
#include <string>
#include <string_view>
#include <vector>

namespace tyxo {

struct CheckReport {
  std::vector<std::string> errors;  // empty: the database is sound
  std::vector<std::string> notes;
  std::vector<std::string> repairs;  // what the repair changed, record by record
  int nextMfn = 0;
  int active = 0;        // records whose newest version is active
  int deleted = 0;       // logically deleted
  int neverWritten = 0;  // MFNs handed out but never written
  long long versions = 0;
  bool repaired = false;    // the repair changed a file
  bool repairable = true;   // false when B.mst itself cannot be read
  bool Ok() const { return errors.empty(); }
};

// How long a check or repair waits for the locks it needs before it reports the database busy.
constexpr int kCheckLockWaitMillis = 30000;

// path as for TyxoSetMasterFile. With repair, the files are repaired first and then checked again.
CheckReport CheckDatabase(std::string_view path, bool repair);

}  // namespace tyxo
