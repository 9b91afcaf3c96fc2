/*
 * Scans the worksheet table once and stops at the first record chosen, so record order decides
 * between several that would qualify. The name is both input and output: it is compared until a
 * match and then overwritten with the stored one. Names are compared after conversion to Windows
 * text.
 */
#include "db/worksheet_loader.h"

#include <algorithm>

#include "db/codepage_conversion.h"
#include "db/definition_space.h"
#include "db/fmt21_record.h"
#include "db/subfields.h"
#include "engine/status.h"

namespace {

constexpr int kTabsWithoutStoredOccurrences = 100;

std::string FirstText(const tyxo::Record& r, int tag) {
  const tyxo::Field* f = r.Find(tag, 1);
  return f ? f->data : std::string();
}

// As many tabs as field 160 says. Tabs past the stored 161 occurrences, and members a stored tab
// lacks, are empty. A count beyond both the stored occurrences and 100 is taken as the larger of
// the two, so that a stray number cannot make a huge list.
std::vector<WorksheetTab> DecodeTabs(const tyxo::Record& r) {
  std::vector<WorksheetTab> tabs;
  // Without the count field there are no tabs, even if tab occurrences are stored.
  if (!r.Find(fmt21::kTabCount, 1)) return tabs;
  int count = DecimalValue(ConvertDbToWindows(FirstText(r, fmt21::kTabCount)));
  // With 3 stored occurrences, a count of 250 becomes 100, while a count of 5 stays and gives two
  // empty tabs. Zero or a negative count gives none.
  count = std::min(count, std::max(r.CountOccurrences(fmt21::kTab), kTabsWithoutStoredOccurrences));
  for (int j = 1; j <= count; ++j) {
    WorksheetTab t;
    if (const tyxo::Field* f = r.Find(fmt21::kTab, j)) {
      t.caption = ConvertDbToWindows(SubfieldText(f->data, 't'));
      t.ranges = ConvertDbToWindows(SubfieldText(f->data, 'r'));
    }
    tabs.push_back(std::move(t));
  }
  return tabs;
}

}  // namespace

bool FindWorksheet(const RecordFormatRunner& runFormat, std::vector<WorksheetEntry>& rows,
                   std::vector<WorksheetTab>& tabs, const std::string& fmt21, std::string& name,
                   std::string& startProc, std::string& endProc, std::string& validation, bool byName) {
  // Cleared before the open, so that a failed open also leaves both lists empty.
  rows.clear();
  tabs.clear();
  DefinitionSpace space;
  if (!space.OpenDefinitions(fmt21)) return false;
  int last = space.LastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int status = space.Read(mfn);
    if (status == tyxo::kDeleted || !DefinitionSpace::ContentRead(status)) continue;
    tyxo::Record r = space.Current();
    std::string stored = FirstText(r, fmt21::kName);
    if (stored.empty()) continue;
    std::string w = ConvertDbToWindows(stored);
    std::string condition = FirstText(r, fmt21::kCondition);
    // This result stands for a worksheet without a condition in both modes; a condition replaces
    // it when byName is clear.
    bool chosen = w == name;
    if (!condition.empty()) {
      bool holds = SelectionConditionHolds(runFormat(SelectionConditionFormat(condition)));
      if (!byName) chosen = holds;
    }
    if (!chosen) continue;
    name = w;
    validation = FirstText(r, fmt21::kValidation);
    startProc = FirstText(r, fmt21::kStartProc);
    endProc = FirstText(r, fmt21::kEndProc);
    for (const auto& f : r.fields)
      if (f.tag == fmt21::kLine) rows.push_back(DecodeWorksheetLine(f.data));
    tabs = DecodeTabs(r);
    return true;
  }
  return false;
}
