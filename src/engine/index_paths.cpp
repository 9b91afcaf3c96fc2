// The index paths of a space. The space keeps what it is given (also for files that do not exist
// yet); the inverted-file module reads them from the space and keeps its own state in
// Space::index, which is dropped whenever a path changes.
//
// Until that module is part of the build, a space has no inverted file: TyxoCreateInvertedFile
// reports that it cannot make one.
#include <sys/stat.h>

#include "engine/api_support.h"
#include "engine/master_file.h"
#include "engine/tyxo.h"
#include "platform/paths.h"

using namespace tyxo;

namespace {

std::string WithoutAt(std::string_view path) {
  if (!path.empty() && path[0] == '@') path.remove_prefix(1);
  return StripMstExtension(path);
}

}  // namespace

int TyxoSetFst(int space, std::string_view atPath) {
  return WithSpace(space, [&](Space& s) {
    s.fstPath = WithoutAt(atPath);
    s.index.reset();
    return static_cast<int>(kOk);
  });
}

int TyxoSetIndexAux(int space, std::string_view atPath) {
  return WithSpace(space, [&](Space& s) {
    s.indexAuxPath = WithoutAt(atPath);
    s.index.reset();
    return static_cast<int>(kOk);
  });
}

int TyxoSetInvertedFile(int space, std::string_view path) {
  return WithSpace(space, [&](Space& s) {
    s.invertedPath = StripMstExtension(path);
    s.index.reset();
    if (s.invertedPath.empty()) return 0;
    const auto host = platform::ResolvePath(s.invertedPath + ".ix");
    struct stat st {};
    return host && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 0 : 1;
  });
}

int TyxoCreateInvertedFile(int space) {
  return WithSpace(space, [](Space& s) {
    s.message = "this build of the engine cannot create inverted files";
    return static_cast<int>(kCannotOpen);
  });
}
