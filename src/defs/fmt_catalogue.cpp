#include "defs/fmt_catalogue.h"

#include <algorithm>

#include "db/database.h"
#include "db/fdt21_record.h"
#include "db/field_dictionary.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"
#include "engine/status.h"
#include "platform/codepage.h"

namespace {

constexpr int kFirstLeaderTag = 1000;

bool FixedLengthInDictionary(const CFieldDictionary& dictionary, int tag) {
  for (const FieldDef& def : dictionary.Entries())
    if (DecimalValue(def.tag) == tag) return def.fixedLength != 0;
  return false;
}

}  // namespace

std::string WorksheetLine::LineKey() const {
  std::string out;
  for (char c : key)
    if (c != ' ') out += c;
  return out;
}

WorksheetLineValues WorksheetLine::Values() const { return {key, label, mandatory, defaultContent, help, validation}; }

std::string StoredLineKey(const std::string& line) { return SubfieldText(line, '1'); }

bool SortsBefore(const std::string& a, const std::string& b) {
  return platform::UpperWin1252(a) < platform::UpperWin1252(b);
}

void SortTexts(std::vector<std::string>& texts) { std::stable_sort(texts.begin(), texts.end(), SortsBefore); }

void CFmtCatalogue::Build(const std::string& fdtPath, const CFieldDictionary& dictionary) {
  entries_.clear();
  CTyxoDatabase db;
  if (db.Open(fdtPath) < 0) {
    db.Close();
    return;
  }
  const int last = db.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    if (db.Read(mfn, false) != tyxo::kOk) continue;
    const std::string tag = ReadWholeField(db, fdt21::kTag, 1);
    if (DecimalValue(tag) >= kFirstLeaderTag) continue;
    WorksheetLine entry;
    entry.key = " " + tag;
    if (FixedLengthInDictionary(dictionary, DecimalValue(tag))) {
      entry.key += ReadWholeField(db, fdt21::kTypeCode, 1);
      entry.variant = true;
    }
    entry.definitionName = ReadWholeField(db, fdt21::kName, 1);
    entries_.push_back(std::move(entry));
  }
  db.Close();
}

void CFmtCatalogue::TakeStoredValues(const std::vector<std::string>& lines) {
  for (WorksheetLine& entry : entries_) {
    const std::string wanted = entry.key.substr(1);
    auto it =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return StoredLineKey(l) == wanted; });
    if (it == lines.end()) continue;
    entry.label = SubfieldText(*it, '2');
    entry.mandatory.assign(1, SubfieldText(*it, '3').starts_with('1') ? '1' : '0');
    entry.defaultContent = SubfieldText(*it, '4');
    entry.help = SubfieldText(*it, '5');
    entry.validation = SubfieldText(*it, '6');
  }
}

void CFmtCatalogue::MarkWorksheetLines(const std::vector<std::string>& lines) {
  for (WorksheetLine& entry : entries_) {
    entry.inSheet = false;
    entry.shown = true;
  }
  for (const std::string& line : lines) {
    const std::string stored = StoredLineKey(line);
    // Keys of 1000 and above stay in the record, unseen and unchanged.
    if (LineKeyTag(stored) >= kFirstLeaderTag) continue;
    const std::string key = " " + stored;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const WorksheetLine& e) { return e.key == key; });
    if (it != entries_.end()) {
      it->inSheet = true;
      continue;
    }
    WorksheetLine entry;
    entry.key = key;
    entry.label = SubfieldText(line, '2');
    entry.mandatory = SubfieldText(line, '3');
    entry.defaultContent = SubfieldText(line, '4');
    entry.help = SubfieldText(line, '5');
    entry.validation = SubfieldText(line, '6');
    entry.inSheet = true;
    entries_.push_back(std::move(entry));
  }
}

WorksheetLine* CFmtCatalogue::FindByListText(const std::string& text) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const WorksheetLine& e) { return e.ListText() == text; });
  return it == entries_.end() ? nullptr : &*it;
}

std::vector<std::string> CFmtCatalogue::ListTexts(bool inSheet) const {
  std::vector<std::string> out;
  for (const WorksheetLine& entry : entries_)
    if (entry.shown && entry.inSheet == inSheet) out.push_back(entry.ListText());
  SortTexts(out);
  return out;
}
