/*
 * Checks the inverted file of a database by opening the database in a temporary space of its own.
 * The master file, index definition, stop words and inverted file are bound in turn, then the
 * index is compared with the records, with OlderVersionsOf supplying earlier versions on demand.
 * Problems go to the report, and the space is deleted on return.
 */
#include "engine/check_index.h"

#include <string>

#include "engine/application.h"
#include "engine/index_seams.h"
#include "engine/master_file.h"
#include "engine/space_members.h"
#include "engine/tyxo.h"

namespace tyxo {
namespace {

// The versions of a record before its newest one, along the chain the versions keep.
void OlderVersionsOf(const MasterFile& master, int mfn, std::vector<Record>& out) {
  layout::XrfEntry e;
  if (master.ReadEntry(mfn, e) != kOk || e.offset == 0) return;
  std::string message;
  layout::VersionHeader vh;
  Record r;
  // The newest version is read only for its previous offset and is not added to out.
  if (master.ReadVersion(e.offset, e.length, mfn, vh, &r, message) != kOk) return;
  // At most this many steps back: a chain of damaged pointers must not run on.
  for (int steps = 0; vh.previous != 0 && steps < 10000; ++steps) {
    // The chain gives an offset but no length, hence the 0. Each read refills vh, which moves the
    // loop one version back.
    if (master.ReadVersion(vh.previous, 0, mfn, vh, &r, message) != kOk) return;
    out.push_back(r);
  }
}

}  // namespace

bool CheckIndexOfDatabase(std::string_view path, ix::IndexCheckReport& report) {
  const int space = TyxoNewSpace(TyxoNewApplication());
  // Declared before the lock below and so destroyed after it: the space is deleted once its mutex
  // has been released.
  struct Gone {
    int space;
    ~Gone() { TyxoDeleteSpace(space); }
  } gone{space};
  if (TyxoSetMasterFile(space, path) != 0) {
    report.errors.push_back("the inverted file cannot be checked: " + TyxoLastMessage(space));
    // True although nothing was compared, because false is kept for a database without an inverted
    // file.
    return true;
  }
  const std::string at = "@" + StripMstExtension(path);
  if (TyxoSetFst(space, at) < 0) report.notes.push_back("the index definition: " + TyxoLastMessage(space));
  TyxoSetIndexAux(space, at);
  if (TyxoSetInvertedFile(space, path) != 0) return false;
  auto s = FindSpace(space);
  std::lock_guard hold(s->Mutex());
  const auto master = s->Bound().master;
  MasterRecords records(space);
  ix::SpaceIndex& index = IndexOf(*s);
  if (!index.HasInvertedFile() && index.SetInvertedFile(CompanionPath(s->invertedPath, ".ix")) < 0) {
    report.errors.push_back("the inverted file: " + index.LastError() + "; 'tyxo reindex' rebuilds it");
    return true;
  }
  if (index.Check(records, [&](int mfn, std::vector<Record>& out) { OlderVersionsOf(*master, mfn, out); }, report) < 0)
    report.errors.push_back("the inverted file: " + index.LastError());
  return true;
}

}  // namespace tyxo
