// The record session's commands on records: going to a record, next, previous, first and last,
// delete, undelete, reload and delete all fields.
#include <vector>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/record_session.h"
#include "engine/status.h"
#include "platform/prompts.h"

namespace {

constexpr const char* kLastMfnMessage =
    "Quorvel informs that TYXO_DLL could not calculate last record, please try manually or close database. Record Saved.";

}  // namespace

void CRecordSession::ReadCurrentLocked(int mfn) {
  currentMfn_ = mfn;
  savePrepared_ = false;
  lastReadStatus_ = db_.Read(mfn, true);
  // Any code but 0 shows the record read-only; only the engine's deleted flag offers Undelete.
  // -1 is an MFN past the last one: in an empty catalogue there is no record to protect.
  deleted_ = lastReadStatus_ != 0 && lastReadStatus_ != -1;
  unreadable_ = deleted_ && lastReadStatus_ != tyxo::kDeleted;
}

bool CRecordSession::GoToRecord(int mfn) {
  const bool go = AskToSave();
  if (!go) return false;
  emit LeavingRows();
  if (mfn > recordCount_) {
    platform::ShowMessage(Msg(msg::kMfnAboveLast) + " " + std::to_string(recordCount_));
  } else if (mfn < 1) {
    platform::ShowMessage(Msg(msg::kMfnBelowOne));
  } else {
    modified_ = false;
    newRecord_ = false;
    ReadCurrentLocked(mfn);
    ShowCurrentRecord();
  }
  return true;
}

bool CRecordSession::PrepareMove() {
  roles_.expansionActive = false;
  if (!AskToSave()) return false;
  emit LeavingRows();
  currentTab_ = 0;
  return true;
}

void CRecordSession::RefreshRecordCount(bool quiet) {
  const int last = db_.GetLastMfnChecked();
  if (last > 0) {
    recordCount_ = last;
  } else {
    if (!quiet) platform::ShowMessage(kLastMfnMessage);
    recordCount_ = currentMfn_;
  }
  emit StateChanged();
}

void CRecordSession::StepRecord(int step) {
  if (!PrepareMove()) return;
  // Whatever the MFN box shows (its Esc empties it), a new record still unsaved is left.
  const bool wasNew = newRecord_;
  const int last = db_.GetLastMfn();
  if (last >= 0) recordCount_ = last;
  const bool canMove = step > 0 ? currentMfn_ < recordCount_ : currentMfn_ > 1;
  if (wasNew || canMove) {
    modified_ = false;
    newRecord_ = false;
    // A new record left this way is dropped: the record shown before it comes back.
    ReadCurrentLocked(wasNew ? currentMfn_ : currentMfn_ + step);
  }
  ShowCurrentRecord();
  if (recordCount_ > 0) RefreshRecordCount();
}

void CRecordSession::JumpToRecord(bool last) {
  if (!PrepareMove()) return;
  newRecord_ = false;
  const int lastMfn = db_.GetLastMfn();
  if (lastMfn >= 0) recordCount_ = lastMfn;
  modified_ = false;
  // An empty catalogue has no last record: MFN 1 stands for it, as at the opening.
  ReadCurrentLocked(last && recordCount_ > 0 ? recordCount_ : 1);
  ShowCurrentRecord();
  if (recordCount_ > 0) RefreshRecordCount();
}

void CRecordSession::NextRecord() { StepRecord(1); }
void CRecordSession::PrevRecord() { StepRecord(-1); }
void CRecordSession::FirstRecord() { JumpToRecord(false); }
void CRecordSession::LastRecord() { JumpToRecord(true); }

bool CRecordSession::DeleteRecord() {
  if (deleted_ || unreadable_ || !IsOpen()) return false;
  QueueChangeLogEntry("Deleted");
  db_.MarkDeleted();
  modified_ = true;
  deleted_ = true;
  emit StateChanged();
  return true;
}

bool CRecordSession::UndeleteRecord() {
  // Offered only for a deleted record: one held by another holder stays as it is.
  if (!deleted_ || unreadable_ || !IsOpen()) return false;
  QueueChangeLogEntry("Undeleted");
  modified_ = true;
  db_.Undelete();
  if (const int code = db_.Write(false); code != 0) {
    platform::ShowMessage("Quorvel could not write the undeleted record to the database " + settings_.name +
                              " (engine code " + std::to_string(code) + "). Save it to try again.",
                          platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  deleted_ = false;
  emit StateChanged();
  return true;
}

void CRecordSession::ReloadRecord() {
  if (!IsOpen()) return;
  SetModified(false);
  if (newRecord_) {
    CreateRecord();
    return;
  }
  roles_.expansionActive = false;
  db_.UnlockRecord();
  ReadCurrentLocked(currentMfn_);
  ShowCurrentRecord();
}

bool CRecordSession::DeleteAllFields() {
  if (deleted_ || !IsOpen()) return false;
  db_.DeleteField(-1, 0);
  SetModified(true);
  BuildRows();
  return true;
}

std::string CRecordSession::DumpRecord(int size) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
  db_.Dump(buffer.data(), size);  // a record too long shows cut short
  return std::string(buffer.data());
}
