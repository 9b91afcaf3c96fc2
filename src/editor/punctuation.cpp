/*
 * Loads punctuation rules from a database into a table indexed by tag number and uses them to
 * correct the end of a subfield's text in the grid. InstallPunctuation hands both steps to the
 * record view as hooks, and the loading hook has to fill the grid's table before the other finds
 * anything in it. For a row, the entry is looked up by tag and code, the subfield that follows is
 * read from the field's text, and the old ending is exchanged for the one that follower calls for.
 */
#include "editor/punctuation.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "db/codepage_conversion.h"
#include "editor/engine_space.h"
#include "editor/grid_rows.h"
#include "editor/marc_field_grid.h"
#include "editor/view_hooks.h"
#include "engine/tyxo.h"

namespace {

constexpr int kKeyField = 1;
constexpr int kRuleField = 2;
constexpr int kEndSignField = 3;
constexpr int kFieldBufferSize = 32767;
// Counted from 0: in "12b45 /" the next code is "b" and the punctuation " /", its leading blank
// included.
constexpr size_t kNextCodeAt = 2;     // the rule's third character
constexpr size_t kPunctuationAt = 5;  // its text from the sixth character on

// The number a tag's text stands for when it is one from 0 to 999 (digits only); -1 otherwise.
int TagNumberOf(const std::string& tag) {
  if (tag.empty() || tag.size() > 3) return -1;
  int n = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return end.size() <= text.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The fields of the record in slot 0, in directory order, as Windows text with "#" read as a
// blank; each with its tag.
std::vector<std::pair<int, std::string>> ReadFields(int space) {
  std::vector<std::pair<int, std::string>> fields;
  std::vector<TyxoDirectoryEntry> directory;
  if (TyxoReadDirectory(space, 1, INT_MAX, directory) <= 0) return fields;
  std::vector<char> buffer(kFieldBufferSize + 1);
  for (size_t i = 0; i < directory.size(); ++i) {
    // Emptied first, so that a call that writes nothing cannot leave the previous field's text to
    // be read again.
    buffer[0] = '\0';
    // Positions count from 1 here, the directory vector from 0. A failed read ends the loop and
    // keeps the fields read so far.
    if (TyxoGetFieldAt(space, static_cast<int>(i) + 1, buffer.data(), kFieldBufferSize) < 0) break;
    std::string text = ConvertDbToWindows(buffer.data());
    std::replace(text.begin(), text.end(), '#', ' ');
    fields.emplace_back(directory[i].tag, std::move(text));
  }
  return fields;
}

}  // namespace

// Keeps the rules sorted from longest to shortest punctuation, so that stripping tries " :" before
// ":". Among equal lengths the newest comes first.
void PunctuationEntry::AddRule(PunctuationRule rule) {
  auto at = std::find_if(rules.begin(), rules.end(), [&](const PunctuationRule& r) {
    return r.punctuation.size() <= rule.punctuation.size();
  });
  rules.insert(at, std::move(rule));
}

void PunctuationTable::Clear() {
  for (auto& entries : byTag_) entries.clear();
}

void PunctuationTable::Add(int tagNumber, PunctuationEntry entry) {
  if (tagNumber < 0 || tagNumber >= kTagCount) return;
  byTag_[static_cast<size_t>(tagNumber)].push_back(std::move(entry));
}

const PunctuationEntry* PunctuationTable::Find(const std::string& tag, char code) const {
  const int n = TagNumberOf(tag);
  if (n < 0) return nullptr;
  const std::string key = tag + code;
  // Tags such as "1" and "001" share slot 1, so the whole key, for example "245a", decides. The
  // first match wins, and the pointer holds only until the table changes.
  for (const PunctuationEntry& e : byTag_[static_cast<size_t>(n)]) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

const std::vector<PunctuationEntry>& PunctuationTable::EntriesOf(int tagNumber) const {
  static const std::vector<PunctuationEntry> kNone;
  return tagNumber < 0 || tagNumber >= kTagCount ? kNone : byTag_[static_cast<size_t>(tagNumber)];
}

bool PunctuationTable::Empty() const {
  return std::all_of(byTag_.begin(), byTag_.end(), [](const auto& entries) { return entries.empty(); });
}

PunctuationTable LoadPunctuationTable(const std::string& path) {
  PunctuationTable table;
  if (path.empty()) return table;
  EngineSpace space;
  if (TyxoSetMasterFile(space.Handle(), path) < 0) return table;
  TyxoControl control;
  if (TyxoReadControl(space.Handle(), control) < 0) return table;
  // nextMfn is the number after the last record, so it is not read itself.
  for (int mfn = 1; mfn < control.nextMfn; ++mfn) {
    // A deleted record is skipped, and so is one that cannot be read: the slot would still hold
    // the record before it.
    const int status = TyxoReadRecord(space.Handle(), 0, mfn);
    if (status != tyxo::kOk && status != tyxo::kLocked) continue;
    PunctuationEntry entry;
    bool keyed = false;
    for (auto& [tag, text] : ReadFields(space.Handle())) {
      if (tag == kKeyField && !keyed) {
        entry.key = text;
        keyed = true;
      } else if (tag == kRuleField) {
        PunctuationRule rule;
        if (text.size() > kNextCodeAt) rule.nextCode = text.substr(kNextCodeAt, 1);
        if (text.size() > kPunctuationAt) rule.punctuation = text.substr(kPunctuationAt);
        entry.AddRule(std::move(rule));
      } else if (tag == kEndSignField) {
        entry.endSigns.push_back(text);
      }
    }
    int tagNumber = 0;
    if (keyed) {
      // The key is a tag plus one code character: "245a" gives 245. A key without a numeric tag
      // drops the record; a record with no key field goes to slot 0 with an empty key, which Find
      // never matches.
      tagNumber = TagNumberOf(entry.key.substr(0, entry.key.empty() ? 0 : entry.key.size() - 1));
      if (tagNumber < 0) continue;
    }
    table.Add(tagNumber, std::move(entry));
  }
  return table;
}

// Returns "_" when the occurrence is missing or nothing follows it. In "^aX^bY^aZ^cW", code a
// gives "b" for occurrence 1 and "c" for occurrence 2.
char FollowingCode(const std::string& fieldText, char code, int occurrence) {
  // The occurrence itself first, so that other subfields between the repeats do not count.
  const std::string mark = std::string("^") + code;
  size_t at = fieldText.find(mark);
  for (int i = 1; i < occurrence && at != std::string::npos; ++i) at = fieldText.find(mark, at + 1);
  if (at == std::string::npos) return '_';
  at = fieldText.find('^', at + 1);
  return at != std::string::npos && at + 1 < fieldText.size() ? fieldText[at + 1] : '_';
}

std::optional<std::string> PunctuateValue(const PunctuationTable& table, const std::string& tag, char code,
                                          const std::string& value, const std::string& fieldText, int occurrence) {
  if (value.empty()) return std::nullopt;
  const PunctuationEntry* entry = table.Find(tag, code);
  if (!entry) return std::nullopt;
  // A value that already ends in one of the entry's end signs is left as it is.
  for (const std::string& sign : entry->endSigns) {
    if (EndsWith(value, sign)) return std::nullopt;
  }
  const char following = FollowingCode(fieldText, code, occurrence);

  // Strip: each rule in turn, as stored and then without its outer blanks, before the next one;
  // the first that ends the value is removed (a rule of blanks only, or an empty one, removes
  // nothing and ends the step).
  std::string text = value;
  // With the rule " :", both "Title :" and "Title:" become "Title"; the second matches through the
  // trimmed form.
  for (const PunctuationRule& rule : entry->rules) {
    if (EndsWith(text, rule.punctuation)) {
      text.resize(text.size() - rule.punctuation.size());
      break;
    }
    const std::string trimmed = TrimBlanks(rule.punctuation);
    if (EndsWith(text, trimmed)) {
      text.resize(text.size() - trimmed.size());
      break;
    }
  }

  // Each rule that applies adds its text, longest first. "*" stands for any following subfield but
  // not for the end of the field, which needs a rule with "_". With " :" for b and " /" for c,
  // "Title /" before b becomes "Title :".
  bool appended = false;
  for (const PunctuationRule& rule : entry->rules) {
    const bool applies = rule.nextCode == std::string(1, following) || (rule.nextCode == "*" && following != '_');
    if (!applies) continue;
    text += rule.punctuation;
    appended = true;
  }
  // With no rule for this follower the stripping is dropped too, and the value keeps its old
  // ending.
  if (!appended) return std::nullopt;
  return text;
}

// Works on the text in the row's content cell, so the cell must hold the new value before the
// call. The code is the last character of the row's tag cell. When nothing changes, neither the
// cell nor result is written.
void ApplyPunctuation(CMarcFieldGrid& grid, const std::string& tag, const std::string& fieldText, int row,
                      int occurrence, std::string* result) {
  if (row < 1 || row >= grid.Rows()) return;
  const std::string rowTag = grid.TextMatrix(row, grid_rows::kColTag);
  if (rowTag.empty()) return;
  const std::optional<std::string> punctuated = PunctuateValue(
      grid.Punctuation(), tag, rowTag.back(), grid.TextMatrix(row, grid_rows::kColContent), fieldText, occurrence);
  if (!punctuated) return;
  grid.SetTextMatrix(row, grid_rows::kColContent, *punctuated);
  if (result) *result = *punctuated;
}

void InstallPunctuation(RecordViewHooks& hooks) {
  hooks.loadPunctuation = [](CMarcFieldGrid& grid, const std::string& path) {
    // Replaces the whole table; an empty path or a database that cannot be opened leaves it empty,
    // and values then stay unpunctuated.
    grid.Punctuation() = LoadPunctuationTable(path);
  };
  hooks.applyPunctuation = ApplyPunctuation;
}
