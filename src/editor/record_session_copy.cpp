// The record session's Copy Record and the paste from the record clipboard.
#include <algorithm>
#include <array>
#include <vector>

#include "editor/leader_panel.h"
#include "editor/record_clipboard.h"
#include "editor/record_session.h"
#include "engine/tyxo.h"

namespace {

constexpr int kTextSize = 32767;
constexpr int kNoBase = 9999;

}  // namespace

bool CRecordSession::CopyRecord(int target) {
  if (!IsOpen() || target < 0) return false;
  emit CommitPendingEdit();
  // A new record never saved has nothing stored to copy.
  if (newRecord_ && !modified_) return false;
  const size_t queued = changeLog_.Entries().size();
  QueueChangeLogEntry("Updated");
  auto stop = [&] {
    changeLog_.TakeBack(queued);
    return false;
  };
  // The save prompt decides once: after it the record is copied as stored.
  bool discarded = false;
  if (modified_) {
    changeLogged_ = false;
    switch (RunSavePrompt()) {
      case SaveAnswer::Save:
        if (!SaveRecordChecked()) return stop();
        break;
      case SaveAnswer::Discard:
        if (newRecord_) return stop();
        discarded = true;
        break;
      case SaveAnswer::Stay: return stop();
    }
  }
  db_.UnlockRecord();
  const int source = currentMfn_;
  const int read = db_.Read(source, false);
  std::vector<char> buffer(kTextSize + 1, '\0');
  const int length = read == 0 || read == tyxo::kDeleted || read == tyxo::kLocked ? db_.Dump(buffer.data(), kTextSize) : -1;
  if (length < 0) {
    // The record shown stays; when its edits were dropped it is read again as stored.
    if (discarded) {
      SetModified(false);
      ReadCurrentLocked(source);
      ShowCurrentRecord();
    }
    return stop();
  }
  const std::string text(buffer.data(), static_cast<size_t>(length));
  modified_ = false;
  if (target > 0) {
    newRecord_ = false;
    GoToRecord(target);
    // A target deleted, locked elsewhere or not read stays as it was shown.
    if (currentMfn_ != target || lastReadStatus_ != 0) {
      if (currentMfn_ == source && discarded) {
        ReadCurrentLocked(source);
        ShowCurrentRecord();
      }
      return stop();
    }
    db_.DeleteField(-1, 0);
    if (TyxoLoadRecordText(db_.GetSpace(), text) < 0) {
      // Nothing of the copy came in: the target is shown as stored, not emptied.
      ReadCurrentLocked(target);
      ShowCurrentRecord();
      return stop();
    }
  } else {
    // The engine gives the MFN when the next save writes the record.
    db_.ResetRecord(0);
    TyxoLoadRecordText(db_.GetSpace(), text);
    if (!settings_.autonumberFile.empty()) db_.DeleteField(1, 1);
    newRecord_ = true;
  }
  deleted_ = false;
  unreadable_ = false;
  savePrepared_ = false;
  modified_ = true;
  ShowCurrentRecord();
  emit StateChanged();
  return true;
}

bool CRecordSession::PasteRecord(int target, const ClipboardRecord& record) {
  if (!IsOpen() || target < 0) return false;
  if (target == 0) {
    if (!CreateRecord()) return false;
  } else {
    if (!GoToRecord(target)) return false;
    if (currentMfn_ != target || lastReadStatus_ != 0) return false;
    db_.DeleteField(-1, 0);
  }
  std::array<int, 5> before{};
  if (record.base != kNoBase) {
    for (size_t i = 0; i < 5; ++i) before[i] = std::max(0, db_.GetOccurrenceCount(record.base + leader_panel::kPositions[i]));
  }
  if (TyxoLoadRecordText(db_.GetSpace(), record.text) < 0 && target > 0) {
    // Nothing of the clipboard came in: the target is shown as stored, not emptied.
    ReadCurrentLocked(target);
    ShowCurrentRecord();
    return false;
  }
  RemapLeaderFields(db_, record, settings_.ldrBase, before);
  modified_ = true;
  // The start procedure already ran on the new or the target record.
  BuildRows(false);
  emit RecordShown();
  emit StateChanged();
  return true;
}
