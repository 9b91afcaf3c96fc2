// The index files of a space: the index definition, the stop words and the inverted file. The
// space keeps the paths it is given (also for files that do not exist yet, so that a create can
// follow); its SpaceIndex (space_members.h) holds what was read and opened.
#include "engine/api_support.h"
#include "engine/index/index_status.h"
#include "engine/master_file.h"
#include "engine/space_members.h"
#include "engine/tyxo.h"

using namespace tyxo;

namespace {

std::string WithoutAt(std::string_view path) {
  if (!path.empty() && path[0] == '@') path.remove_prefix(1);
  return StripMstExtension(path);
}

std::string Companion(const std::string& base, std::string_view ext) {
  return base.empty() ? std::string() : CompanionPath(base, ext);
}

int Reported(Space& s, int rc) {
  if (rc < 0) s.message = IndexOf(s).LastError();
  return rc;
}

}  // namespace

int TyxoSetFst(int space, std::string_view atPath) {
  return WithSpace(space, [&](Space& s) {
    s.fstPath = WithoutAt(atPath);
    return Reported(s, IndexOf(s).SetFst(Companion(s.fstPath, ".fst")));
  });
}

int TyxoSetIndexAux(int space, std::string_view atPath) {
  return WithSpace(space, [&](Space& s) {
    s.indexAuxPath = WithoutAt(atPath);
    return Reported(s, IndexOf(s).SetIndexAux(Companion(s.indexAuxPath, ".stw")));
  });
}

int TyxoSetInvertedFile(int space, std::string_view path) {
  return WithSpace(space, [&](Space& s) {
    s.invertedPath = StripMstExtension(path);
    const int rc = Reported(s, IndexOf(s).SetInvertedFile(Companion(s.invertedPath, ".ix")));
    // Only an absent file is non-zero: callers create the file on it, and one that exists but
    // cannot be opened now must not be emptied.
    return rc == ix::kAbsent ? 1 : 0;
  });
}

int TyxoCreateInvertedFile(int space) {
  return WithSpace(space, [](Space& s) {
    ix::SpaceIndex& index = IndexOf(s);
    if (s.invertedPath.empty()) {
      s.message = "no inverted file was named";
      return static_cast<int>(kCannotOpen);
    }
    // The path again: the master file may have been created since it was named.
    if (!index.HasInvertedFile()) index.SetInvertedFile(CompanionPath(s.invertedPath, ".ix"));
    return Reported(s, index.CreateInvertedFile());
  });
}
