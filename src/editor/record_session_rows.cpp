// The record session's worksheets, tab groups and row table: choosing and applying a worksheet,
// building the rows of a tab from the working record, expanding a field into its subfield rows
// and validating the field being left.
#include <optional>

#include "db/codepage_conversion.h"
#include "db/definition_loaders.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/worksheet_loader.h"
#include "editor/record_session.h"
#include "editor/worksheet_list.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

namespace {

constexpr size_t kMaxWorksheets = 100;
constexpr int kFieldBufferSize = 65536;
constexpr const char* kLockedHelp =
    "This record is being edited elsewhere (locked by another user or workstation); it is shown read-only.";

grid_rows::IndicatorUse UseOf(const std::array<IndicatorValue, kMaxIndicatorValues>& values, int count) {
  grid_rows::IndicatorUse use;
  use.hasValues = count > 0;
  for (int i = 0; i < count && i < kMaxIndicatorValues; ++i) {
    if (values[static_cast<size_t>(i)].value == "?") use.hasQuestion = true;
  }
  return use;
}



// The values of the subfield `code` in a field text, in order of occurrence.
std::vector<std::string> SubfieldValues(const std::string& text, char code) {
  std::vector<std::string> values;
  for (size_t p = text.find('^'); p != std::string::npos; p = text.find('^', p + 1)) {
    if (p + 1 >= text.size() || text[p + 1] != code) continue;
    size_t end = text.find('^', p + 2);
    values.push_back(text.substr(p + 2, end == std::string::npos ? std::string::npos : end - p - 2));
  }
  return values;
}

}  // namespace

std::string CRecordSession::ReadOnlyHelpText() const {
  if (!deleted_) return {};
  return unreadable_ ? kLockedHelp : Msg(msg::kDeletedHelp);
}

// ---- worksheets ----

void CRecordSession::FillWorksheetNames() {
  std::vector<std::string> names = ListWorksheetNames(fmtPath_);
  if (names.size() > kMaxWorksheets) names.resize(kMaxWorksheets);
  worksheetItems_ = worksheet_list::Items(names, Msg(msg::kNoWorksheet));
}

int CRecordSession::RefreshWorksheetNames(const std::string& chosen) {
  FillWorksheetNames();
  for (size_t i = 0; i < worksheetItems_.size(); ++i)
    if (worksheetItems_[i] == chosen) return static_cast<int>(i);
  return -1;
}

void CRecordSession::ShowCurrentRecord() {
  std::string name = worksheetIndex_ >= 0 && worksheetIndex_ < static_cast<int>(worksheetItems_.size())
                         ? worksheetItems_[static_cast<size_t>(worksheetIndex_)]
                         : std::string();
  if (FindWorksheet(db_, worksheetLines_, customTabs_, fmtPath_, name, startProc_, endProc_, validation_, false)) {
    shownWorksheet_ = worksheet_list::ChosenPosition(worksheetItems_, name);
    ApplyWorksheet();
  } else {
    // No worksheet suits the record: it is shown as with the entry for no worksheet, every
    // field of the dictionary, so that it stays visible and editable.
    shownWorksheet_ = 0;
    UseNoWorksheet();
  }
  currentTab_ = 0;
  BuildRows();
  emit RecordShown();
}

bool CRecordSession::SelectWorksheet(int position) {
  if (newRecord_) {
    // Showing the record again selects the worksheet that suits it; the choice made stays.
    changeLogged_ = false;
    switch (RunSavePrompt()) {
      case SaveAnswer::Save:
        if (!SaveRecordChecked()) return false;
        GoToRecord(currentMfn_);
        break;
      case SaveAnswer::Discard:
        // The record is dropped: the display below must not ask a second time.
        SetModified(false);
        db_.UnlockRecord();
        GoToRecord(currentMfn_);
        break;
      case SaveAnswer::Stay: return false;
    }
  }
  emit LeavingRows();
  worksheetIndex_ = position;
  shownWorksheet_ = position;
  if (position < 1 || position >= static_cast<int>(worksheetItems_.size())) {
    UseNoWorksheet();
  } else {
    std::string name = worksheetItems_[static_cast<size_t>(position)];
    if (FindWorksheet(db_, worksheetLines_, customTabs_, fmtPath_, name, startProc_, endProc_, validation_, true)) {
      ApplyWorksheet();
    } else {
      UseNoWorksheet();
    }
  }
  currentTab_ = 0;
  BuildRows();
  return true;
}

void CRecordSession::UseNoWorksheet() {
  startProc_.clear();
  endProc_.clear();
  validation_.clear();
  customTabs_.clear();
  defaultTabs_ = true;
  BuildTabGroups();
  dictionary_.LoadFdt(fdtPath_);
  worksheetLines_.clear();
}

std::string CRecordSession::ResolveStoredReference(const std::string& format) const {
  std::optional<std::string> name = StoredFormatReference(format);
  if (!name) return format;
  int mfn = FindStoredFormat(storedFormats_, *name);
  return mfn > 0 ? ReadStoredFormat(mfn, pftPath_) : format;
}

void CRecordSession::ApplyWorksheet() {
  // The procedures are used as written: their literal text (field contents they add) must keep
  // its case. Only the name of a stored format they refer to is matched without regard to case.
  startProc_ = ResolveStoredReference(startProc_);
  endProc_ = ResolveStoredReference(endProc_);
  validation_ = ResolveStoredReference(validation_);
  defaultTabs_ = customTabs_.empty();
  BuildTabGroups();
  MarkWorksheetFields();
}

void CRecordSession::MarkWorksheetFields() {
  for (FieldDef& d : dictionary_.Entries()) {
    d.inWorksheet = false;
    for (const WorksheetEntry& w : worksheetLines_) {
      std::string t = w.tagKey;
      if (d.fixedLength != 0 && w.tagKey.size() > 4 && w.tagKey.compare(0, 3, d.tag) == 0) {
        t = w.tagKey.substr(0, 3);
        fixedCodes_.Set(d.tag, w.tagKey.substr(3, 2));
      }
      if (t == d.tag) {
        d.inWorksheet = true;
        d.help = w.help;
        d.label = w.label;
      }
    }
  }
}

void CRecordSession::BuildTabGroups() {
  std::vector<TabGroup> groups;
  if (defaultTabs_) {
    groups = tab_groups::DefaultGroups();
  } else {
    for (const WorksheetTab& t : customTabs_) groups.push_back(tab_groups::MakeGroup(t.caption, t.ranges));
  }
  // Each group goes into a fresh slot, so the appending assignment leaves it as built.
  tabGroups_.clear();
  for (const TabGroup& g : groups) tabGroups_.emplace_back().AssignAppendingRanges(g);
}

// ---- rows ----

void CRecordSession::SelectTab(int tab) {
  emit LeavingRows();
  roles_.expansionActive = false;
  roles_.current = 0;
  currentTab_ = tab;
  BuildRows(false);
}

void CRecordSession::ToggleEmptyRows() {
  emit LeavingRows();
  showEmptyRows_ = !showEmptyRows_;
  roles_.current = 0;
  // Only the display changes: the worksheet's start procedure is not run again, so that it
  // cannot add its fields a second time.
  BuildRows(false);
}

void CRecordSession::BuildRows(bool runStartProcedure) {
  if (runStartProcedure && !startProc_.empty()) {
    std::string message = db_.RunProcFormat(startProc_);
    if (!message.empty()) platform::ShowMessage(message + "\n\n" + ConvertDbToWindows(startProc_), platform::MB_OK);
  }
  rows_.clear();
  recordCount_ = db_.GetLastMfn();
  if (recordCount_ == 0 && !newRecord_) return;
  const std::vector<FieldDef>& defs = dictionary_.Entries();
  bool anyMarked = false;
  for (const FieldDef& d : defs) anyMarked = anyMarked || d.inWorksheet;
  if (!anyMarked) return;
  if (currentTab_ < 0 || currentTab_ >= static_cast<int>(tabGroups_.size())) return;
  const TabGroup& group = tabGroups_[static_cast<size_t>(currentTab_)];
  std::vector<char> buffer(kFieldBufferSize);
  for (size_t i = 0; i < defs.size(); ++i) {
    const FieldDef& d = defs[i];
    if (d.tag.size() >= 4 || !d.inWorksheet) continue;
    const int tag = tab_groups::TagNumber(d.tag);
    if (!group.Contains(tag)) continue;
    const int n = db_.GetOccurrenceCount(tag);
    if (d.fixedLength != 0) {
      std::string code = fixedCodes_.CodeOrAdd(d.tag, d.typeCode);
      if (!platform::SameIgnoringCase(d.typeCode, code)) continue;
    }
    if (n <= 0) {
      if (showEmptyRows_) AddRow(static_cast<int>(i), d.indicator1Count > 0 ? "##" : "");
      continue;
    }
    const grid_rows::IndicatorUse first = UseOf(d.indicator1, d.indicator1Count);
    const grid_rows::IndicatorUse second = UseOf(d.indicator2, d.indicator2Count);
    for (int occ = 1; occ <= n; ++occ) {
      buffer[0] = '\0';
      db_.GetField(tag, 0, occ, buffer.data(), kFieldBufferSize);
      AddRow(static_cast<int>(i), grid_rows::AdjustOccurrenceText(buffer.data(), first, second));
    }
  }
}

void CRecordSession::AddRow(int definition, const std::string& content) {
  const FieldDef& d = dictionary_.Entries()[static_cast<size_t>(definition)];
  GridRowInfo e;
  e.fieldRow = 1;
  e.repeatable = d.repeatable != 0 ? 1 : 0;
  e.glyphKind = d.fixedLength != 0 ? 0 : d.subfields[0].kind;
  e.tag = d.tag;
  e.name = d.label;
  e.content = content;
  e.hasSubfields = d.hasSubfields != 0 ? 1 : 0;
  e.fixedLength = d.fixedLength;
  rows_.push_back(std::move(e));
}

int CRecordSession::ExpandSubfieldRows(int f) {
  if (f < 1 || f > static_cast<int>(rows_.size())) return 0;
  const GridRowInfo field = rows_[static_cast<size_t>(f - 1)];
  const FieldDef* def = dictionary_.FirstOf(field.tag);
  roles_.expandedRow = f;
  // The entries of each defined code, in definition order, with its values.
  struct CodeEntries {
    char code;
    std::vector<GridRowInfo> entries;
    size_t placed = 0;
  };
  std::vector<CodeEntries> codes;
  int total = 0;
  if (def) {
    for (int i = 0; i < def->subfieldCount && i < kSubfieldSlots; ++i) {
      const SubfieldDef& s = def->subfields[static_cast<size_t>(i)];
      if (s.code.empty()) continue;
      std::vector<std::string> values = SubfieldValues(field.content, s.code[0]);
      if (values.empty()) values.emplace_back();
      CodeEntries ce{s.code[0], {}, 0};
      for (const std::string& v : values) {
        GridRowInfo e;
        e.fieldRow = 0;
        e.hasSubfields = 0;
        e.repeatable = s.repeatable != 0 ? 1 : 0;
        e.glyphKind = s.kind;
        e.tag = std::string("   $") + s.code[0];
        e.name = "    " + s.name;
        e.content = v;
        ce.entries.push_back(std::move(e));
      }
      total += static_cast<int>(ce.entries.size());
      codes.push_back(std::move(ce));
    }
  }
  roles_.expandedCount = total;

  std::vector<GridRowInfo> ordered;
  ordered.reserve(static_cast<size_t>(total));
  if (field.content.empty() || field.content == "##") {
    for (CodeEntries& ce : codes)
      for (GridRowInfo& e : ce.entries) ordered.push_back(e);
  } else {
    // Content order first, then the codes that do not occur, in definition order.
    const std::string& text = field.content;
    for (size_t p = text.find('^'); p != std::string::npos; p = text.find('^', p + 1)) {
      if (p + 1 >= text.size()) break;
      for (CodeEntries& ce : codes) {
        if (ce.code == text[p + 1] && ce.placed < ce.entries.size()) {
          ordered.push_back(ce.entries[ce.placed++]);
          break;
        }
      }
    }
    for (CodeEntries& ce : codes)
      for (; ce.placed < ce.entries.size(); ++ce.placed) ordered.push_back(ce.entries[ce.placed]);
  }
  rows_.insert(rows_.begin() + f, ordered.begin(), ordered.end());
  return total;
}

void CRecordSession::ValidateLeftRow(int cur) {
  // Grid row r shows table entry r - 1.
  const int count = static_cast<int>(rows_.size());
  auto isField = [&](int r) { return r >= 1 && r <= count && rows_[static_cast<size_t>(r - 1)].fieldRow != 0; };
  auto isSubfield = [&](int r) { return r >= 1 && r <= count && rows_[static_cast<size_t>(r - 1)].fieldRow == 0; };
  const int p = roles_.previous;
  if (count < 2 || p <= 0 || p > count || p == cur) return;
  if (isSubfield(p) && isSubfield(cur)) return;
  int f = p;
  while (f >= 1 && !isField(f)) --f;
  if (f < 1) return;
  if (roles_.expansionActive) {
    if (f != roles_.expandedRow && f != p) return;
    if (p == roles_.expandedRow && isSubfield(cur)) return;
    if (cur == roles_.expandedRow && isSubfield(p)) return;
  }
  const std::string& tag = rows_[static_cast<size_t>(f - 1)].tag;
  const WorksheetEntry* line = nullptr;
  for (const WorksheetEntry& w : worksheetLines_) {
    if (w.tagKey == tag) {
      line = &w;
      break;
    }
  }
  if (!line) return;
  // The line is Windows text; formats run in the database code page.
  std::string rule = ConvertWindowsToDb(line->validation);
  if (std::optional<std::string> name = StoredFormatReference(rule)) {
    int mfn = FindStoredFormat(storedFormats_, *name);
    rule = mfn > 0 ? ReadStoredFormat(mfn, pftPath_) : std::string();
  }
  std::string output;
  const int result = db_.EvalFormat(rule, output);
  // A format's own output is database text; an error comes as a message text already.
  if (result != 0) platform::ShowMessage(result > 0 ? ConvertDbToWindows(output) : output, platform::MB_OK);
}
