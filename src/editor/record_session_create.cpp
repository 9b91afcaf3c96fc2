// The record session's Create command: a new working record filled with the default content of
// each field, the first occurrences of the model record and the leader defaults, and the
// worksheet's start procedure run on it once.
#include "db/codepage_conversion.h"
#include "editor/leader_panel.h"
#include "editor/record_session.h"
#include "platform/codepage.h"

namespace {

// The built-in values of the leader positions' settings, used when a setting is empty.
constexpr const char* kLeaderBuiltIn[5] = {"n", "a", "m", "5", "i"};


const WorksheetEntry* FirstLineWithTag(const std::vector<WorksheetEntry>& lines, const std::string& tag) {
  for (const WorksheetEntry& w : lines) {
    if (w.tagKey == tag) return &w;
  }
  return nullptr;
}

}  // namespace

CRecordSession::DefaultContent CRecordSession::BuildDefaultFieldContent(int i) {
  DefaultContent result;
  if (i < 0 || i >= dictionary_.Count()) return result;
  const FieldDef& d = dictionary_.Entries()[static_cast<size_t>(i)];
  std::string& text = result.text;
  if (d.fixedLength != 0) {
    // Only the layout the worksheet chose for this tag takes part.
    if (platform::SameIgnoringCase(fixedCodes_.CodeOf(d.tag), d.typeCode)) {
      result.takesPart = true;
      for (int k = 0; k < d.subfieldCount && k < kSubfieldSlots; ++k) {
        const SubfieldDef& s = d.subfields[static_cast<size_t>(k)];
        size_t counted = 0;
        if (!s.defaultValue.empty()) {
          text += s.defaultValue;
          // In a position default "%" stands for the subfield delimiter.
          for (char& ch : text)
            if (ch == '%') ch = '^';
          counted = s.defaultValue.size();
        } else if (s.kind == 1) {
          std::string out;
          const int rc = db_.EvalFormat(ConvertWindowsToDb(s.format), out);
          const std::string value = rc > 0 ? ConvertDbToWindows(out) : out;
          text += value;
          counted = value.size();
        }
        // Filled up to the position's length; a longer value is kept whole.
        if (counted < static_cast<size_t>(s.length > 0 ? s.length : 0))
          text.append(static_cast<size_t>(s.length) - counted, ' ');
      }
    }
  } else {
    result.takesPart = true;
    if (d.indicator1Count > 0) text += '#';
    if (d.indicator2Count > 0) text += '#';
    for (int k = 0; k < d.subfieldCount && k < kSubfieldSlots; ++k) {
      const SubfieldDef& s = d.subfields[static_cast<size_t>(k)];
      if (!s.defaultValue.empty()) text += "^" + s.code + s.defaultValue;
    }
  }
  // The worksheet's default content, when it gives one, decides last.
  if (const WorksheetEntry* line = FirstLineWithTag(worksheetLines_, d.tag); line && !line->defaultContent.empty())
    text = line->defaultContent;
  return result;
}

void CRecordSession::AddDefaultFields() {
  const std::vector<FieldDef>& defs = dictionary_.Entries();
  for (size_t i = 0; i < defs.size(); ++i) {
    const FieldDef& d = defs[i];
    const int tag = tab_groups::TagNumber(d.tag);
    const DefaultContent content = BuildDefaultFieldContent(static_cast<int>(i));
    // Two blank indicators alone make no field, unless the first indicator has no values.
    if (content.takesPart && !content.text.empty() && (content.text != "##" || d.indicator1Count == 0))
      db_.ReplaceOccurrence(tag, 1, content.text);
    if (!model_) continue;
    // At most one occurrence per tag comes from the model: its first non-empty one, or for a
    // fixed-length field its first one whatever it holds.
    for (const GridRowInfo& row : modelRows_) {
      if (row.tag != d.tag) continue;
      if (!row.content.empty()) {
        db_.ReplaceOccurrence(tag, 1, row.content);
        break;
      }
      if (d.fixedLength != 0) break;
    }
  }
}

void CRecordSession::ApplyLeaderDefaults() {
  const int base = settings_.ldrBase;
  for (size_t i = 0; i < 5; ++i) {
    const int tag = base + leader_panel::kPositions[i];
    std::string value;
    bool found = false;
    for (const WorksheetEntry& w : worksheetLines_) {
      if (tab_groups::TagNumber(w.tagKey) != tag) continue;
      value = w.defaultContent;
      found = true;
      break;
    }
    if (!found) {
      for (const FieldDef& d : dictionary_.Entries()) {
        if (tab_groups::TagNumber(d.tag) != tag) continue;
        // An empty setting takes its built-in value and keeps it from now on.
        std::string& setting = settings_.leaderDefaults[i];
        if (setting.empty()) setting = kLeaderBuiltIn[i];
        value = setting;
        found = true;
        break;
      }
    }
    if (found) db_.ReplaceOccurrence(tag, 1, value);
  }
}

bool CRecordSession::CreateRecord() {
  if (!IsOpen()) return false;
  // An open cell edit is committed first, so that what it queues comes before the creation.
  emit CommitPendingEdit();
  const size_t created = changeLog_.Entries().size();
  QueueChangeLogEntry("Created");
  if (!AskToSave()) {
    // No creation took place: the log must not say there was one.
    changeLog_.TakeBack(created);
    return false;
  }
  db_.UnlockRecord();
  deleted_ = false;
  unreadable_ = false;
  newRecord_ = true;
  emit LeavingRows();
  roles_.highlighted = 0;
  roles_.current = 0;
  roles_.expansionActive = false;
  // The new record starts empty; a model in force is applied field by field below.
  db_.ResetRecord(0);
  savePrepared_ = false;
  modified_ = false;
  AddDefaultFields();
  ApplyLeaderDefaults();
  // The start procedure runs once, on the record with all its defaults (the leader's too), and
  // the rows show what it made: a second run would add its fields again, unseen in the grid.
  BuildRows(true);
  emit RecordShown();
  return true;
}
