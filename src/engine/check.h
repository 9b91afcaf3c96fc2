#pragma once
// Verification of a record store: every version of B.mst is read and checked, and every entry of
// B.xrf must point at an intact version of its MFN. Bytes that no entry points at (a version cut
// short by an interrupted write, a version written but not yet referenced) are noted, not errors.
// The repair rebuilds B.xrf from B.mst: entries that point at intact versions are kept, the others
// take the newest intact version of their MFN; a missing, damaged or mismatched B.xrf is rebuilt
// whole from the newest versions. It also repairs the header of B.mst (its next MFN must lie past
// every version).
#include <string>
#include <string_view>
#include <vector>

namespace tyxo {

struct CheckReport {
  std::vector<std::string> errors;  // empty: the database is sound
  std::vector<std::string> notes;
  int nextMfn = 0;
  int active = 0;        // records whose newest version is active
  int deleted = 0;       // logically deleted
  int neverWritten = 0;  // MFNs handed out but never written
  long long versions = 0;
  bool repaired = false;    // the repair changed a file
  bool repairable = true;   // false when B.mst itself cannot be read
  bool Ok() const { return errors.empty(); }
};

// path as for TyxoSetMasterFile. With repair, the files are repaired first and then checked again.
CheckReport CheckDatabase(std::string_view path, bool repair);

}  // namespace tyxo
