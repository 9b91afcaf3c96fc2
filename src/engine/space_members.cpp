/*
 * Makes a space's format and index state on first use, and finds the files that stand beside a
 * database. FormatOf and IndexOf both go through MemberOf, so later calls return the same object.
 */
#include "engine/space_members.h"

#include <sys/stat.h>

#include <memory>

#include "engine/index_seams.h"
#include "platform/paths.h"

namespace tyxo {
namespace {

struct FormatMember final : SpaceMember {
  fmt::FormatState state;
};

struct IndexMember final : SpaceMember {
  ix::SpaceIndex index{FormatIndexCompiler()};
};

template <class Member>
Member& MemberOf(std::unique_ptr<SpaceMember>& slot) {
  // The cast gives null for an empty slot as well as for another member type; either way a new
  // Member replaces the content.
  if (auto* m = dynamic_cast<Member*>(slot.get())) return *m;
  auto made = std::make_unique<Member>();
  Member& ref = *made;
  slot = std::move(made);
  return ref;
}

bool IsFile(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

fmt::FormatState& FormatOf(Space& space) { return MemberOf<FormatMember>(space.format).state; }

ix::SpaceIndex& IndexOf(Space& space) { return MemberOf<IndexMember>(space.index).index; }

std::string CompanionPath(std::string_view base, std::string_view ext) {
  std::string stem(base);
  // With FDT21.MST on disk and base fdt21, cutting the four extension characters leaves the stem
  // ending in FDT21.
  if (const auto mst = platform::ResolvePath(stem + ".mst"); mst && IsFile(*mst)) stem = mst->substr(0, mst->size() - 4);
  const auto path = platform::ResolvePath(stem + std::string(ext));
  return path ? *path : std::string();
}

}  // namespace tyxo
