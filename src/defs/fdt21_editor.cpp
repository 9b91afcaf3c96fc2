/*
 * Runs one editing session on the field definition table: open with a backup, select, change,
 * save, add, copy or delete, then confirm or undo. Saves and deletions go to the table at once, so
 * undoing means copying the backup back, or deleting a table this session built. The list, the
 * detail rows and the database record are separate states, tied together by the current MFN and
 * the highlighted, loaded and last selected row numbers. A new or copied definition is a pending
 * last row with no record until it is saved. Configure must come before Open.
 */
#include "defs/fdt21_editor.h"

#include <algorithm>
#include <utility>

#include "app/help_page.h"
#include "app/save_record_dlg.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "defs/fdt_commit_checks.h"
#include "defs/fdt_text_import.h"
#include "defs/worksheet_tag_removal.h"
#include "engine/status.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

const char* const kBackupFailed =
    "The backup copies of the field definition table could not be made. The changes of this run "
    "are kept as they are saved: Cancel cannot undo them.";
const char* const kRestoreFailed =
    "The field definition table could not be restored from its backup copies. The copies stay "
    "beside the table: ";
const char* const kLockedElsewhere = "This definition is being changed at another workstation; try again later.";

// "C:\db\fdt21.mst" gives "C:\db"; a path without a separator gives an empty text.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

void Fdt21Editor::Configure(Paths paths, int ldrBase) {
  paths_ = std::move(paths);
  ldrBase_ = ldrBase;
  backup_ = Fdt21Backup(paths_.table);
}

// ---- opening ----

bool Fdt21Editor::Open() {
  highlighted_ = previous_ = lastSelected_ = loaded_ = 1;
  readBySelection_ = addPending_ = copyPending_ = builtByThisRun_ = modified_ = false;
  lastCommitPassed_ = true;
  currentMfn_ = copySource_ = 0;
  if (!platform::FileExists(paths_.table)) {
    // A catalogue opened for the first time: the table is built from its field definition text
    // file, and Cancel deletes it again.
    if (!ImportFdtTextFile(paths_.source, paths_.table)) return false;
    // Set before the table is opened, so that Cancel below removes the new files if the open
    // fails.
    builtByThisRun_ = true;
  } else if (!backup_.Make()) {
    // The session goes on without a backup; Cancel then finds none made and leaves the table as
    // saved.
    platform::ShowMessage(kBackupFailed, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  if (db_.OpenReportingDamage(paths_.table) < 0) {
    if (builtByThisRun_) Cancel();
    backup_.Remove();
    return false;
  }
  LoadList();
  if (list_.Count() == 0) {
    ShowNothing();
    return true;
  }
  currentMfn_ = list_.Row(1).mfn;
  // The first definition is read without a lock. readBySelection_ stays false, so the first save
  // reads the record again, this time locking it.
  db_.Read(currentMfn_, false);
  rows_.Load(db_);
  return true;
}

void Fdt21Editor::LoadList() {
  // A space of its own, so that the record the editor holds stays as it is.
  listDb_.Open(paths_.table);
  list_.Load(listDb_);
  listDb_.Close();
}

void Fdt21Editor::ShowNothing() {
  currentMfn_ = 0;
  rows_.Clear();
  highlighted_ = previous_ = 1;
  // Row 0 matches no definition, so the next selection is not mistaken for the one already loaded.
  lastSelected_ = loaded_ = 0;
}

// ---- the definition list ----

void Fdt21Editor::Highlight(int r) {
  // The pending row is the last one, and moving the highlight to any other row drops it.
  if (list_.HasPending() && r != list_.Count()) {
    list_.RemovePending();
    ClearPending();
  }
  if (list_.Count() == 0) return;
  previous_ = highlighted_;
  highlighted_ = std::clamp(r, 1, list_.Count());
}

// Leaving a pending row goes through the selection, which asks about saving first; Highlight alone
// would drop the row without a question.
void Fdt21Editor::MoveHighlight(int r) {
  if (list_.HasPending() && r != list_.Count()) {
    SelectDefinition(r);
  } else {
    Highlight(r);
  }
}

// Both moves wrap around: with 4 rows, next from 4 is 1 and previous from 1 is 4.
void Fdt21Editor::HighlightNext() { MoveHighlight(highlighted_ >= list_.Count() ? 1 : highlighted_ + 1); }

void Fdt21Editor::HighlightPrevious() { MoveHighlight(highlighted_ <= 1 ? list_.Count() : highlighted_ - 1); }

void Fdt21Editor::ClearPending() {
  addPending_ = copyPending_ = false;
  copySource_ = 0;
}

Fdt21Editor::Prompt Fdt21Editor::AskToSave() {
  // With nothing modified the answer is Saved as well, so callers have to handle just one reason
  // to stop, Stay.
  if (!modified_) return Prompt::Saved;
  CSaveRecordDlg prompt(dialogParent_);
  prompt.SetRecordName("");
  platform::GetPrompts().RunDialog(prompt);
  switch (prompt.GetResult()) {
    case CSaveRecordDlg::kSave:
      // A save refused by a check keeps the definition on screen, modified.
      return SaveRecord() ? Prompt::Saved : Prompt::Stay;
    case CSaveRecordDlg::kDiscard: modified_ = false; return Prompt::Discarded;
    default: return Prompt::Stay;
  }
}

void Fdt21Editor::SelectDefinition(int r) {
  // The lock is taken again by the load, or by the save when the row stays.
  db_.UnlockRecord();
  // The flag goes with the lock: once it is cleared, a save has to read the record under a lock
  // again.
  readBySelection_ = false;
  if (r < 1 || r > list_.Count()) return;
  // A pending row does not take this way out, as it still has to be saved or dropped.
  if (r == lastSelected_ && !addPending_ && !copyPending_) return;
  // A save from the prompt refills the list: the row is found again by its record.
  int target = list_.Row(r).mfn;
  const Prompt answer = AskToSave();
  if (answer == Prompt::Stay) return;
  if (target == 0) {
    // The pending row itself: saved, it is the definition just written; discarded, it goes.
    list_.RemovePending();
    ClearPending();
    // For an unmodified copy nothing was asked or written, and currentMfn_ still names its source,
    // which is therefore selected again.
    target = answer == Prompt::Saved ? currentMfn_ : 0;
  }
  if (target > 0 && list_.RowOfMfn(target) > 0) r = list_.RowOfMfn(target);
  // A discarded pending row has no record to go back to: row 5 of 5 is gone, so r becomes 4.
  r = std::min(r, list_.Count());
  // If a pending row was discarded in favour of another row, this call removes it and clears its
  // flags.
  Highlight(r);
  if (list_.Count() == 0) return;
  // A save may already have loaded this row again, in which case a second read is not needed.
  if (highlighted_ == loaded_ && !addPending_ && !copyPending_) return;
  LoadDefinition(list_.Row(highlighted_).mfn, highlighted_);
}

void Fdt21Editor::EditHighlighted() {
  SelectDefinition(highlighted_);
  // Unless the save prompt kept the edit (stay, or a refused save).
  if (modified_) return;
  if (list_.HasPending()) list_.RemovePending();
  ClearPending();
}

// Reads and locks a definition, then fills the detail rows from it. On failure the rows,
// currentMfn_ and the loaded row number stay as they were, so the screen still shows the earlier
// definition.
bool Fdt21Editor::LoadDefinition(int mfn, int row) {
  const int status = mfn > 0 ? db_.Read(mfn, true) : tyxo::kNoSuchMfn;
  if (status != tyxo::kOk) {
    platform::ShowMessage(status == tyxo::kLocked ? std::string(kLockedElsewhere)
                                                  : "The definition could not be read (engine code " +
                                                        std::to_string(status) + ").",
                          platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  currentMfn_ = mfn;
  readBySelection_ = true;
  rows_.Load(db_);
  loaded_ = lastSelected_ = row;
  modified_ = false;
  return true;
}

// ---- committing a value ----

int Fdt21Editor::CommitValue(int r, const std::string& value) {
  if (r < 1 || r > rows_.Count()) return 0;
  // Stored before the check, so a value that fails stays in its row to be corrected;
  // lastCommitPassed_ then keeps Ok from closing the dialog.
  rows_.Row(r).value = value;
  FdtCommitContext context;
  context.ldrBase = ldrBase_;
  // The highlighted definition's own name is passed apart from the others, so the check can tell
  // it from a name used elsewhere.
  for (int k = 1; k <= list_.Count(); ++k) {
    if (k == highlighted_) {
      context.highlightedName = list_.Row(k).summary.name;
    } else {
      context.otherNames.push_back(list_.Row(k).summary.name);
    }
  }
  // The result is the number of a message entry, with 0 for a value that passed.
  const int entry = CheckCommittedValue(rows_, r, value, context);
  lastCommitPassed_ = entry == 0;
  return entry;
}

// ---- saving ----

void Fdt21Editor::RefuseSave(const std::string& what, int code) {
  platform::ShowMessage("The definition could not be saved: " + what + " (engine code " + std::to_string(code) +
                            "). It stays on the screen as it is, not saved; try to save it again.",
                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

bool Fdt21Editor::SaveRecord() {
  const bool adding = addPending_ || copyPending_;
  // A definition loaded by selection is already locked. Any other existing one is read under a
  // lock here, while the edited values wait in rows_ and are not touched by the read.
  if (!adding && !readBySelection_) {
    if (currentMfn_ <= 0) return false;
    const int status = db_.Read(currentMfn_, true);
    if (status != tyxo::kOk) {
      if (status == tyxo::kLocked) {
        platform::ShowMessage(kLockedElsewhere, platform::MB_OK | platform::MB_ICONEXCLAMATION);
      } else {
        RefuseSave("its record could not be read", status);
      }
      return false;
    }
    readBySelection_ = true;
  }
  // After a refusal modified_ and the pending flags are still set, so the same save can be tried
  // again.
  if (!CheckRows() || !WriteRows()) return false;

  const int saved = currentMfn_;
  readBySelection_ = modified_ = false;
  // The pending state must be gone before the list is refilled and highlighted, or the move to the
  // saved row would treat it as still pending.
  ClearPending();
  LoadList();
  lastSelected_ = loaded_ = 0;
  // The saved definition may now stand in another row, so it is looked up by MFN. Loading it takes
  // the lock again for further edits.
  if (const int row = list_.RowOfMfn(saved); row > 0) {
    Highlight(row);
    LoadDefinition(saved, row);
  }
  return true;
}

bool Fdt21Editor::CheckRows() {
  if (rows_.FirstValue(fdt21::kTag).empty()) {
    platform::ShowMessage(rows_.Row(1).label + " => " + Msg(msg::kFdtTagValue));
    return false;
  }
  // Answering No does not refuse the save; the values go on to the checks below as entered.
  if (IsLeaderPositionTag(rows_.FirstValue(fdt21::kTag), ldrBase_) && !MeetsLeaderPositionValues(rows_.ToRecord()) &&
      platform::ShowMessage(Msg(msg::kFdtLeaderAsk), platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
    rows_.ApplyLeaderPositionValues();
  }
  // Built after the leader values may have been applied, so that the check sees what will be
  // written.
  const Fdt21Record rec = rows_.ToRecord();
  const bool adding = addPending_ || copyPending_;
  std::vector<FdtIdentity> others;
  for (int r = 1; r <= list_.Count(); ++r) {
    const FdtListEntry& e = list_.Row(r);
    // An edited definition must not be compared with its own stored row. When adding, currentMfn_
    // still names the record loaded earlier, so no row is left out on its account.
    if (adding || e.mfn != currentMfn_) others.push_back({e.summary.tag, e.summary.typeCode, e.summary.name});
  }
  const int entry = SaveProblemEntry(CheckFdt21Save(rec, others));
  if (entry == 0) return true;
  platform::ShowMessage(Msg(entry));
  return false;
}

// Puts the detail rows into the database record and writes it. The record is an empty one for an
// addition, the source for a copy and the locked record for an edit.
bool Fdt21Editor::WriteRows() {
  if (addPending_) {
    db_.ResetRecord(0);
  } else if (copyPending_) {
    // The copy keeps every field of its source; the write gives it a new MFN.
    const int status = db_.Read(copySource_, false);
    // A source locked elsewhere is accepted, since it is read here and not changed.
    if (status != tyxo::kOk && status != tyxo::kLocked) {
      RefuseSave("the definition copied could not be read", status);
      return false;
    }
    db_.SetMfn(0, 0);
  }
  // The editor's own tags are removed and then added again from the rows. Fields with other tags
  // stay in the record, which is why an edit or a copy starts from the stored record.
  for (int tag : Fdt21SingleTags()) {
    if (const int rc = db_.DeleteField(tag, 1); rc < 0) return RefuseSave("a field could not be changed", rc), false;
  }
  for (int tag : Fdt21RepeatedTags()) {
    if (const int rc = db_.DeleteField(tag, 0); rc < 0) return RefuseSave("a field could not be changed", rc), false;
  }
  for (const auto& [tag, text] : rows_.ToRecord().FieldsInWriteOrder()) {
    if (const int rc = db_.AddField(tag, text); rc < 0) return RefuseSave("a field could not be changed", rc), false;
  }
  if (const int rc = db_.Write(true); rc != tyxo::kOk) {
    RefuseSave("the record could not be written", rc);
    return false;
  }
  // A new record gets its MFN from the write; SaveRecord needs it to find the row in the refilled
  // list.
  if (addPending_ || copyPending_) currentMfn_ = db_.GetCurrentMfn();
  return true;
}

// ---- adding, copying, deleting ----

void Fdt21Editor::AddDefinition() {
  db_.UnlockRecord();
  readBySelection_ = false;
  if (copyPending_ || list_.HasPending()) return;
  if (AskToSave() == Prompt::Stay) return;
  list_.AppendPending(FdtFieldSummary{});
  rows_.LoadNewDefinition();
  // A new definition counts as modified from the start, so leaving it brings up the save question
  // even if nothing was typed.
  modified_ = true;
  addPending_ = true;
  // The highlight goes to the last row, the one target that does not make Highlight drop the
  // pending row.
  Highlight(list_.Count());
  lastSelected_ = loaded_ = 0;
}

void Fdt21Editor::CopyDefinition() {
  if (addPending_ || list_.HasPending() || list_.Count() == 0) return;
  // The copy takes its values from the detail rows, so the highlighted definition has to be the
  // loaded one. If it still is not after the selection, nothing is copied.
  if (highlighted_ != loaded_) {
    EditHighlighted();
    if (highlighted_ != loaded_) return;
  }
  if (AskToSave() == Prompt::Stay) return;
  list_.AppendPending(list_.Row(highlighted_).summary);
  db_.UnlockRecord();
  readBySelection_ = false;
  // Taken after the save question, which may have written and reloaded the definition. WriteRows
  // reads this record later to carry over the fields the editor does not show.
  copySource_ = currentMfn_;
  copyPending_ = true;
  Highlight(list_.Count());
  lastSelected_ = loaded_ = 0;
}

void Fdt21Editor::ReloadFromTop() {
  db_.UnlockRecord();
  readBySelection_ = modified_ = false;
  ClearPending();
  LoadList();
  highlighted_ = previous_ = 1;
  lastSelected_ = loaded_ = 0;
  // If the first definition cannot be loaded, for example because it is locked, the detail rows
  // are cleared as for an empty table.
  if (list_.Count() == 0 || !LoadDefinition(list_.Row(1).mfn, 1)) ShowNothing();
}

void Fdt21Editor::DeleteDefinition() {
  if (list_.Count() == 0) return;
  if (platform::ShowMessage(Msg(msg::kFdtDeleteAsk), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  const FdtListEntry entry = list_.Row(highlighted_);
  // A pending row has no record; deleting it just reloads the list without it.
  if (entry.mfn > 0) {
    db_.UnlockRecord();
    readBySelection_ = false;
    const int status = db_.Read(entry.mfn, true);
    if (status == tyxo::kLocked) {
      platform::ShowMessage(kLockedElsewhere, platform::MB_OK | platform::MB_ICONEXCLAMATION);
      return;
    }
    // A failed read is carried on in rc, so that read, marking and write failures share one
    // report.
    int rc = status == tyxo::kOk ? db_.MarkDeleted() : status;
    if (rc >= 0) rc = db_.Write(true);
    if (rc != tyxo::kOk) {
      db_.UnlockRecord();
      platform::ShowMessage("The definition could not be deleted (engine code " + std::to_string(rc) + ").",
                            platform::MB_OK | platform::MB_ICONEXCLAMATION);
      return;
    }
    // Worksheets are changed after the deletion is written, so a failed deletion leaves them as
    // they were.
    ReportWorksheets(entry.summary.tag);
  }
  ReloadFromTop();
}

void Fdt21Editor::ReportWorksheets(const std::string& tag) {
  const WorksheetTagRemoval removal = RemoveTagFromWorksheets(FolderOf(paths_.table) + "\\fmt21.mst", tag);
  if (!removal.changed.empty()) {
    std::string text = Msg(msg::kFdtWorksheetsChanged) + "\n\n";
    for (const std::string& name : removal.changed) text += "\t" + name + "\n";
    platform::ShowMessage(text, platform::MB_OK | platform::MB_ICONINFORMATION);
  }
  if (!removal.unchanged.empty()) {
    std::string text = "These worksheets could not be changed and may still show the deleted field:\n\n";
    for (const std::string& name : removal.unchanged) text += "\t" + name + "\n";
    platform::ShowMessage(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
}

// ---- OK, Cancel, help ----

bool Fdt21Editor::Ok() {
  if (modified_) {
    // A value that failed its check is corrected first; a save refused by a check keeps the
    // dialog open, so that no confirmed edit is lost.
    if (!lastCommitPassed_) return false;
    if (platform::ShowMessage(Msg(msg::kFdtChangedAsk), platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
      return false;
    if (!SaveRecord()) return false;
  }
  // Also a table built by this run: the record the save locked would stay locked, and the record
  // view's field dictionary would leave that definition out.
  db_.UnlockRecord();
  db_.Close();
  // The saved changes are final from here on, as there is nothing left to restore from.
  backup_.Remove();
  return true;
}

void Fdt21Editor::Cancel() {
  db_.UnlockRecord();
  // Closed before its files are deleted or overwritten below.
  db_.Close();
  if (builtByThisRun_) {
    db_.ForceUnlock();
    // Drops "mst" and keeps the dot, so that both file names can be built from the same base.
    const std::string base = paths_.table.substr(0, paths_.table.size() - 3);
    platform::DeleteFile(base + "xrf");
    platform::DeleteFile(base + "mst");
    platform::RemoveEmptyFolder(FolderOf(paths_.table));
    return;
  }
  if (!backup_.Made()) return;
  if (!backup_.Restore()) {
    platform::ShowMessage(kRestoreFailed + backup_.MstCopy() + ", " + backup_.XrfCopy(),
                          platform::MB_OK | platform::MB_ICONEXCLAMATION);
    // The copies are kept, because they now hold the only complete state from before the session.
    return;
  }
  backup_.Remove();
}

void Fdt21Editor::Help() { app::OpenHelpPage(paths_.help); }
