/*
 * Reads definition databases into lists, a field dictionary or a single format text. Each loader
 * works in a local DefinitionSpace and copies out what it needs, typically walking the MFNs from 1
 * to the last and passing over records it cannot use. Where OpenDefinitions fails, the loader adds
 * nothing. Names converted here use the code page tables only if those were loaded beforehand.
 */
#include "db/definition_loaders.h"

#include "db/codepage_conversion.h"
#include "db/definition_space.h"
#include "db/fdt21_record.h"
#include "db/field_dictionary.h"
#include "db/fmt21_record.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "engine/status.h"
#include "platform/paths.h"
#include "platform/prompts.h"

namespace {

using tyxo::kDeleted;

const std::string* FirstOccurrence(const tyxo::Record& r, int tag) {
  const tyxo::Field* f = r.Find(tag, 1);
  return f ? &f->data : nullptr;
}

std::string FirstText(const tyxo::Record& r, int tag) {
  const std::string* f = FirstOccurrence(r, tag);
  return f ? *f : std::string();
}

std::string WithSeparator(const std::string& folder) {
  // An empty folder stays empty, as a lone backslash would point to the root; likewise "C:" means
  // the current folder of that drive, while "C:\" is its root.
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':') return folder;
  return folder + "\\";
}

int ListDatabases(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& pattern,
                  bool profileNames) {
  std::string base = WithSeparator(folder);
  for (const std::string& file : platform::ListFolder(folder, pattern)) {
    DefinitionSpace space;
    space.OpenMaster(base + file);
    // Any status but 0 for MFN 1 drops the file from the list, whereas an empty first field below
    // only shows the message and the file is still listed.
    if (space.Read(1) != 0) {
      platform::ShowMessage(Msg(msg::kDefinitionUnreadable));
      continue;
    }
    std::string name;
    if (space.FirstField(name) == 0) platform::ShowMessage(Msg(msg::kDefinitionUnreadable));
    name = ConvertDbToWindows(name);
    out.push_back({profileNames ? ProfileDisplayName(name) : name, file});
  }
  return 1;
}

}  // namespace

void CFieldDictionary::LoadFdt(const std::string& fdt21) {
  // Cleared before opening, so a failed open leaves an empty dictionary and not the previous
  // entries.
  entries_.clear();
  DefinitionSpace space;
  if (!space.OpenDefinitions(fdt21)) return;
  int last = space.LastMfn();
  for (int mfn = 1; mfn <= last; ++mfn)
    if (space.Read(mfn) == 0) Insert(MakeFieldDef(space.Current()));
}

std::vector<LeaderPositionDef> LoadLeaderPositionDefs(const std::string& fdt21, int base) {
  std::vector<LeaderPositionDef> out;
  DefinitionSpace space;
  if (!space.OpenDefinitions(fdt21)) return out;
  int last = space.LastMfn();
  // The limit counts definitions kept, not records read, so records outside the leader range do
  // not use it up.
  for (int mfn = 1; mfn <= last && static_cast<int>(out.size()) < kMaxLeaderPositionDefs; ++mfn) {
    if (space.Read(mfn) != 0) continue;
    tyxo::Record r = space.Current();
    if (InLeaderPositionRange(r, base)) out.push_back(MakeLeaderPositionDef(r));
  }
  return out;
}

std::vector<std::string> ListWorksheetNames(const std::string& fmt21) {
  std::vector<std::string> out;
  DefinitionSpace space;
  if (!space.OpenDefinitions(fmt21)) return out;
  int last = space.LastMfn();
  for (int mfn = 1; mfn <= last; ++mfn)
    if (space.Read(mfn) == 0) out.push_back(ConvertDbToWindows(FirstText(space.Current(), fmt21::kName)));
  return out;
}

std::string ReadStoredFormat(int mfn, const std::string& pft21) {
  DefinitionSpace space;
  if (!space.OpenDefinitions(pft21)) return {};
  if (mfn < 1 || mfn > space.LastMfn()) return {};
  const int status = space.Read(mfn);
  // Deleted records are ruled out explicitly; ContentRead judges the other statuses, in the same
  // way as in ListStoredFormats.
  if (status == kDeleted || !DefinitionSpace::ContentRead(status)) return {};
  return FirstText(space.Current(), pft21::kScript);
}

// Appends to out without clearing it. Each key carries its real MFN, the number ReadStoredFormat
// expects: if record 2 is deleted, the list goes from 1 to 3.
void ListStoredFormats(std::vector<KeyMfn>& out, const std::string& pft21) {
  DefinitionSpace space;
  if (!space.OpenDefinitions(pft21)) return;
  int last = space.LastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int status = space.Read(mfn);
    if (status != kDeleted && DefinitionSpace::ContentRead(status))
      out.push_back({StoredFormatKey(FirstText(space.Current(), pft21::kName)), mfn});
  }
}

int ListMessageDatabases(std::vector<DbFileEntry>& out, const std::string& folder) {
  return ListDatabases(out, folder, "MS*21.MST", false);
}

int ListProfileDatabases(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& language) {
  // Language "EN" gives the pattern "MNEN*.MST".
  return ListDatabases(out, folder, "MN" + language + "*.MST", true);
}
