/*
 * Edits one worksheet at a time as an engine record held in db_, next to a catalogue of the lines
 * that could be in it. Changes to lines go to both: the catalogue feeds the two lists, the record
 * is what gets written. Texts and tabs are likewise kept in members and in the record. Nothing
 * reaches the table until Save or Delete writes it, and modified_ decides whether leaving the
 * worksheet asks first. Scans for names use a database object of their own, so the record in db_
 * stays as it is.
 */
#include "defs/fmt21_editor.h"

#include <algorithm>

#include "app/help_page.h"
#include "app/save_record_dlg.h"
#include "db/codepage_conversion.h"
#include "db/field_dictionary.h"
#include "db/fmt21_record.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"
#include "engine/status.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

// The ^1 of a worksheet-list item: its text up to the first blank after the first character,
// without blanks.
std::string ItemLineKey(const std::string& item) {
  // The search starts at 1 so that a leading blank does not end the key: " 24 Title" is cut to "
  // 24" and gives "24". An item without a further blank is taken whole.
  const std::size_t end = item.find(' ', 1);
  std::string out;
  for (char c : item.substr(0, end))
    if (c != ' ') out += c;
  return out;
}

// The items of a list at these positions, in list order.
std::vector<std::pair<int, std::string>> Picked(const FmtListState& list, std::vector<int> positions) {
  // Callers take the last pair as the lowest row picked, so the order must be ascending. Positions
  // outside the list are dropped.
  std::sort(positions.begin(), positions.end());
  std::vector<std::pair<int, std::string>> out;
  for (int p : positions)
    if (p >= 0 && p < static_cast<int>(list.items.size())) out.emplace_back(p, list.items[static_cast<std::size_t>(p)]);
  return out;
}

// A locked record still counts as read, so FindByName can find a worksheet whose record is locked.
bool ContentRead(int status) { return status == tyxo::kOk || status == tyxo::kLocked; }

const CFieldDictionary kNoDictionary;

}  // namespace

void Fmt21Editor::Configure(Paths paths, const CFieldDictionary* dictionary) {
  paths_ = std::move(paths);
  dictionary_ = dictionary;
}

// ---- the worksheets ----

void Fmt21Editor::Open() {
  linesEnabled_ = true;
  deleteEnabled_ = true;
  new_ = false;
  newName_.clear();
  currentMfn_ = 1;
  loaded_ = false;
  position_ = -1;
  const Scan scan = FillNames();
  // The first name in sorted order is shown. Load can still fail when the record is no longer
  // found, and then the editor is emptied as if there were no worksheets.
  if (!names_.empty() && Load(0)) return;
  ShowNothing();
  NoWorksheets(scan);
}

Fmt21Editor::Scan Fmt21Editor::FillNames() {
  names_.clear();
  // Listing the names also drops the modified mark, so callers must have settled unsaved changes
  // before.
  modified_ = false;
  Scan scan;
  scan.exists = platform::FileExists(paths_.worksheets);
  if (!scan.exists) return scan;
  CTyxoDatabase db;
  scan.opened = db.OpenReportingDamage(paths_.worksheets) >= 0;
  if (!scan.opened) {
    db.Close();
    return scan;
  }
  const int last = db.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int status = db.Read(mfn, false);
    if (status == tyxo::kOk) {
      ++scan.live;
      names_.push_back(ReadWholeField(db, fmt21::kName, 1));
    } else if (status == tyxo::kDeleted) {
      ++scan.deleted;
    } else {
      // Any other status lands here, a locked record included. One such record is enough to keep
      // NoWorksheets from creating the table anew.
      ++scan.unavailable;
    }
  }
  db.Close();
  SortTexts(names_);
  return scan;
}

void Fmt21Editor::NoWorksheets(const Scan& scan) {
  // Also true for a table without any records. With three deleted records and one unavailable it
  // is false, so the table is kept and the message appears.
  const bool onlyDeleted = scan.opened && scan.live == 0 && scan.unavailable == 0;
  if (!scan.exists || onlyDeleted) {
    CTyxoDatabase db;
    db.Create(paths_.worksheets, false);
    db.Close();
    return;
  }
  platform::ShowMessage(Msg(msg::kFmtUnreadable), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void Fmt21Editor::ShowNothing() {
  linesEnabled_ = false;
  deleteEnabled_ = false;
  loaded_ = false;
  position_ = -1;
  catalogue_.Entries().clear();
  texts_ = {};
  tabs_ = {};
  // With the catalogue emptied, both lists come out without items and with no selection.
  FillLists(0, 0, 0, 0);
}

int Fmt21Editor::FindByName(const std::string& name) const {
  CTyxoDatabase db;
  // Record numbers start at 1, so 0 can stand for not found. The scan stops at the first match,
  // and deleted records do not match.
  int found = 0;
  if (db.Open(paths_.worksheets) >= 0) {
    const int last = db.GetLastMfn();
    for (int mfn = 1; mfn <= last && found == 0; ++mfn)
      if (ContentRead(db.Read(mfn, false)) && ReadWholeField(db, fmt21::kName, 1) == name) found = mfn;
  }
  db.Close();
  return found;
}

bool Fmt21Editor::Load(int n) {
  if (n < 0 || n >= static_cast<int>(names_.size())) return false;
  // Searched in a space of its own, so that a name no longer there leaves the record held.
  const int mfn = FindByName(names_[static_cast<std::size_t>(n)]);
  if (mfn == 0) return false;
  LoadRecord(mfn, n);
  return true;
}

// Without a dictionary the build gets an empty one, so dictionary_ may stay null.
void Fmt21Editor::BuildCatalogue() { catalogue_.Build(paths_.definitions, dictionary_ ? *dictionary_ : kNoDictionary); }

void Fmt21Editor::LoadRecord(int mfn, int n) {
  db_.Open(paths_.worksheets);
  db_.Read(mfn, false);
  position_ = n;
  currentMfn_ = mfn;
  loaded_ = true;
  linesEnabled_ = true;
  deleteEnabled_ = true;
  // A new worksheet not yet written is given up for the one loaded.
  new_ = false;
  newName_.clear();
  const std::vector<std::string> lines = StoredLines();
  // The entries must exist before the stored lines can give them their values and mark them as
  // part of the worksheet.
  BuildCatalogue();
  catalogue_.TakeStoredValues(lines);
  catalogue_.MarkWorksheetLines(lines);
  for (std::size_t i = 0; i < kTextTags.size(); ++i) texts_[i] = ReadWholeField(db_, kTextTags[i], 1);
  tabs_ = {};
  // The stored count is not taken as it stands: a negative one becomes 0 and a large one is cut to
  // kEditorTabs, the number of tabs the editor handles.
  const int count = std::clamp(DecimalValue(ReadWholeField(db_, fmt21::kTabCount, 1)), 0, fmt21::kEditorTabs);
  for (int j = 1; j <= count; ++j) {
    const std::string tab = ReadWholeField(db_, fmt21::kTab, j);
    // Occurrences count from 1 and the array from 0, so tab 1 goes to element 0.
    tabs_[static_cast<std::size_t>(j - 1)] = {SubfieldText(tab, 't'), SubfieldText(tab, 'r')};
  }
  modified_ = false;
  FillLists(0, 0, 0, 0);
}

bool Fmt21Editor::Choose(int n) {
  if (n < 0 || n >= static_cast<int>(names_.size())) return false;
  // Copied, not referenced: a save inside AskToSave can refill names_ and move the name. A new
  // worksheet that sorts before it would shift position 2 to 3.
  const std::string wanted = names_[static_cast<std::size_t>(n)];
  if (modified_ && AskToSave() == Prompt::Stay) return false;
  // A save of a new worksheet refilled the list, so the name is looked up again.
  auto it = std::find(names_.begin(), names_.end(), wanted);
  return it != names_.end() && Load(static_cast<int>(it - names_.begin()));
}

Fmt21Editor::Prompt Fmt21Editor::AskToSave() {
  if (!modified_) return Prompt::Go;
  CSaveRecordDlg prompt(dialogParent_);
  prompt.SetRecordName("");
  platform::GetPrompts().RunDialog(prompt);
  switch (prompt.GetResult()) {
    case CSaveRecordDlg::kSave:
      // A refused save counts as Stay, so the worksheet with its unsaved changes is not left
      // behind.
      return Save() ? Prompt::Go : Prompt::Stay;
    case CSaveRecordDlg::kDiscard:
      // Only the mark is cleared; the changes remain in db_ until the caller loads, resets or
      // closes the record.
      modified_ = false;
      return Prompt::Go;
    default:
      return Prompt::Stay;
  }
}

// ---- the record ----

std::vector<std::string> Fmt21Editor::StoredLines() {
  std::vector<std::string> lines;
  const int count = db_.GetOccurrenceCount(fmt21::kLine);
  for (int occ = 1; occ <= count; ++occ) lines.push_back(ReadWholeField(db_, fmt21::kLine, occ));
  return lines;
}

void Fmt21Editor::AddLine(const WorksheetLine& entry) {
  db_.AddField(fmt21::kLine, ComposeWorksheetLine(entry.Values()));
}

void Fmt21Editor::DeleteLines(const std::string& lineKey) {
  // Goes from the last occurrence down, because a deletion renumbers those after it. Going up with
  // matches at 2 and 3, deleting 2 would make 3 the new 2, and it would be skipped.
  for (int occ = db_.GetOccurrenceCount(fmt21::kLine); occ >= 1; --occ)
    if (StoredLineKey(ReadWholeField(db_, fmt21::kLine, occ)) == lineKey) db_.DeleteField(fmt21::kLine, occ);
}

// ---- the lists ----

void Fmt21Editor::FillLists(int otherTop, int otherSelected, int sheetTop, int sheetSelected) {
  auto fill = [](FmtListState& list, std::vector<std::string> items, int top, int selected) {
    list.items = std::move(items);
    const int last = static_cast<int>(list.items.size()) - 1;
    // The top row never lies below the selected one: top 8 with selection 3 gives top 3. The inner
    // max keeps the upper bound at 0 for an empty list, since clamp needs bounds in order.
    list.top = std::clamp(std::min(top, selected), 0, std::max(last, 0));
    list.selected = last < 0 ? -1 : std::clamp(selected, 0, last);
  };
  fill(others_, catalogue_.ListTexts(false), otherTop, otherSelected);
  fill(sheet_, catalogue_.ListTexts(true), sheetTop, sheetSelected);
}

void Fmt21Editor::AddSelected(const std::vector<int>& positions, int top) {
  modified_ = true;
  int last = top;
  for (const auto& [p, item] : Picked(others_, positions)) {
    WorksheetLine* entry = catalogue_.FindByListText(item);
    if (!entry) continue;
    entry->inSheet = true;
    entry->shown = true;
    // Filled in before AddLine, which writes the label into the record.
    if (entry->label.empty()) entry->label = entry->definitionName;
    AddLine(*entry);
    last = p;
  }
  // The row of the last added item is selected again; as the list may have become shorter,
  // FillLists limits it to the last row.
  FillLists(top, last, 0, 0);
}

void Fmt21Editor::AddAll() {
  modified_ = true;
  // The tags of the fixed-length fields that already have a type code in the worksheet.
  std::vector<std::string> fixedTags;
  // Collected before anything is added, so a type code already chosen wins over those that come
  // earlier in the catalogue.
  for (const WorksheetLine& entry : catalogue_.Entries())
    if (entry.variant && entry.inSheet) fixedTags.push_back(entry.TagPart());
  for (WorksheetLine& entry : catalogue_.Entries()) {
    if (entry.inSheet) continue;
    if (entry.label.empty()) entry.label = entry.definitionName;
    if (entry.variant) {
      // One type code per tag is taken. If a tag has codes A and B and neither is in the
      // worksheet, A is added and its tag noted, then B is found here, marked as not shown and
      // left out.
      if (std::find(fixedTags.begin(), fixedTags.end(), entry.TagPart()) != fixedTags.end()) {
        entry.shown = false;
        continue;
      }
      fixedTags.push_back(entry.TagPart());
    }
    entry.inSheet = true;
    AddLine(entry);
  }
  FillLists(0, 0, 0, 0);
}

void Fmt21Editor::RemoveSelected(const std::vector<int>& positions, int top) {
  modified_ = true;
  int last = top;
  for (const auto& [p, item] : Picked(sheet_, positions)) {
    // The record's lines are matched by key, so every occurrence with this key goes, even if the
    // catalogue has no entry for the item.
    DeleteLines(ItemLineKey(item));
    last = p;
    WorksheetLine* entry = catalogue_.FindByListText(item);
    if (!entry) continue;
    entry->inSheet = false;
    if (!entry->variant) continue;
    const std::string tag = entry->TagPart();
    // With this type code gone, the other codes of the same tag can be offered again; AddAll may
    // have marked them as not shown.
    for (WorksheetLine& other : catalogue_.Entries())
      if (other.variant && other.TagPart() == tag) other.shown = true;
  }
  FillLists(0, 0, top, last);
}

void Fmt21Editor::RemoveAll() {
  modified_ = true;
  for (WorksheetLine& entry : catalogue_.Entries()) {
    entry.inSheet = false;
    entry.shown = true;
    DeleteLines(entry.LineKey());
  }
  FillLists(0, 0, 0, 0);
}

// ---- one line, texts and tabs ----

const WorksheetLine* Fmt21Editor::SheetEntry(int position) {
  if (position < 0 || position >= static_cast<int>(sheet_.items.size())) return nullptr;
  // The pointer leads into the catalogue, so it must not be kept across a load or a new worksheet,
  // which build the catalogue again.
  return catalogue_.FindByListText(sheet_.items[static_cast<std::size_t>(position)]);
}

void Fmt21Editor::ReplaceLine(int position, const WorksheetLineValues& values) {
  if (position < 0 || position >= static_cast<int>(sheet_.items.size())) return;
  WorksheetLine* entry = catalogue_.FindByListText(sheet_.items[static_cast<std::size_t>(position)]);
  if (!entry) return;
  entry->label = values.label;
  entry->mandatory = values.mandatory == "1" ? "1" : "0";
  entry->defaultContent = values.defaultContent;
  entry->help = values.help;
  entry->validation = values.validation;
  modified_ = true;
  // The key comes from the entry, not from values: a line can change its contents here but not its
  // field.
  const std::string key = entry->LineKey();
  const int count = db_.GetOccurrenceCount(fmt21::kLine);
  for (int occ = 1; occ <= count; ++occ) {
    if (StoredLineKey(ReadWholeField(db_, fmt21::kLine, occ)) != key) continue;
    db_.ReplaceOccurrence(fmt21::kLine, occ, ComposeWorksheetLine(entry->Values()));
    return;
  }
}

void Fmt21Editor::SetText(Text which, const std::string& text) {
  texts_[which] = text;
  // The record follows each change at once, so Save reads the condition from db_ and not from
  // texts_.
  db_.ReplaceOccurrence(kTextTags[which], 1, text);
  modified_ = true;
}

void Fmt21Editor::SetTabs(const Tabs& tabs) {
  modified_ = true;
  tabs_ = tabs;
  const std::vector<std::string> stored = ComposeTabs({tabs.begin(), tabs.end()});
  // The old tabs go first, so a shorter set leaves none behind. The count is then taken from the
  // composed tabs, and LoadRecord relies on it when reading them back.
  db_.DeleteField(fmt21::kTab, 0);
  for (const std::string& tab : stored) db_.AddField(fmt21::kTab, tab);
  db_.ReplaceOccurrence(fmt21::kTabCount, 1, std::to_string(stored.size()));
}

// ---- commands ----

bool Fmt21Editor::ReportRefused(int status) {
  // Negative codes are refusals. True means that one was reported and the caller has to stop.
  if (status >= 0) return false;
  platform::ShowMessage(Msg(msg::kFmtWriteRefused) + " " + std::to_string(status),
                        platform::MB_OK | platform::MB_ICONSTOP);
  return true;
}

bool Fmt21Editor::Save() {
  const std::string condition = ReadWholeField(db_, fmt21::kCondition, 1);
  if (!condition.empty()) {
    // Run as the worksheet chooser runs it, so that a condition kept here can select records.
    std::string out;
    if (db_.EvalFormat(SelectionConditionFormat(ConvertWindowsToDb(condition)), out) < 0) {
      // The refused condition is emptied in the record as well, so a second try at saving is not
      // stopped by it again.
      SetText(kCondition, "");
      platform::ShowMessage(kConditionRefused, platform::MB_OK | platform::MB_ICONSTOP);
      return false;
    }
  }
  if (sheet_.items.empty()) {
    platform::ShowMessage(Msg(msg::kFmtNoLines), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  if (!new_) {
    if (ReportRefused(db_.Write(true))) return false;
    modified_ = false;
    deleteEnabled_ = true;
    return true;
  }
  // The name enters the record only now; until then a new worksheet has it in newName_ alone.
  db_.AddField(fmt21::kName, newName_);
  if (ReportRefused(db_.Write(true))) {
    // Taken out again, so that the next try does not add a second name.
    db_.DeleteField(fmt21::kName, 0);
    return false;
  }
  // Read before LoadRecord opens the table again in db_, while the record just written is still
  // the current one.
  const int mfn = db_.GetCurrentMfn();
  const std::string name = newName_;
  new_ = false;
  FillNames();
  auto it = std::find(names_.begin(), names_.end(), name);
  // The saved worksheet is loaded like any other, which makes Delete available. If its name is not
  // in the list, it is loaded with position -1.
  LoadRecord(mfn, it == names_.end() ? -1 : static_cast<int>(it - names_.begin()));
  return true;
}

bool Fmt21Editor::PrepareNew() {
  if (modified_ && AskToSave() == Prompt::Stay) return false;
  // Released only after the question, since a save there still writes the held record.
  db_.UnlockRecord();
  return true;
}

std::vector<std::string> Fmt21Editor::NamesNotAllowed() const {
  std::vector<std::string> out = names_;
  // The empty string joins the taken names, so that a worksheet without a name is refused too.
  out.emplace_back();
  return out;
}

void Fmt21Editor::StartNew(const std::string& name) {
  newName_ = name;
  new_ = true;
  loaded_ = false;
  linesEnabled_ = true;
  deleteEnabled_ = false;
  position_ = -1;
  currentMfn_ = 0;
  texts_ = {};
  // The new record has no tabs, so none are shown for it.
  tabs_ = {};
  BuildCatalogue();
  db_.Open(paths_.worksheets);
  // Must come before RemoveAll, which deletes lines in db_ and would otherwise work on the
  // previous worksheet's record.
  db_.ResetRecord(0);
  // Puts all entries outside the worksheet, fills the lists and sets modified_, so even an
  // untouched new worksheet asks before it is left.
  RemoveAll();
}

void Fmt21Editor::NewCancelled() { deleteEnabled_ = loaded_; }

void Fmt21Editor::Delete() {
  if (platform::ShowMessage(Msg(msg::kFmtDeleteAsk), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  // Only a stored worksheet can be deleted; a new one has never been written.
  if (!loaded_) return;
  db_.MarkDeleted();
  if (ReportRefused(db_.Write(false))) {
    // The write failed, so the deletion mark is taken back; otherwise a later save would carry it
    // along.
    db_.Undelete();
    return;
  }
  db_.UnlockRecord();
  loaded_ = false;
  new_ = false;
  // The deleted record no longer gives a name, and the cleared modified mark keeps its unsaved
  // changes from raising a question.
  FillNames();
  if (!names_.empty() && Load(0)) return;
  ShowNothing();
}

bool Fmt21Editor::Ok() {
  if (modified_ && AskToSave() == Prompt::Stay) return false;
  // Both ways out end here: after the question is settled, OK only has to release and close the
  // record.
  Cancel();
  return true;
}

void Fmt21Editor::Cancel() {
  db_.UnlockRecord();
  db_.Close();
}

void Fmt21Editor::Help() { app::OpenHelpPage(paths_.help); }
