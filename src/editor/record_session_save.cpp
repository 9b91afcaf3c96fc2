// The record session's save pipeline (the interactive save and the quiet one), starting an
// imported record, and the save prompt.
#include "app/save_record_dlg.h"
#include "db/codepage_conversion.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/autonumber_counter.h"
#include "editor/record_session.h"
#include "platform/prompts.h"

std::string CRecordSession::MissingMandatoryFields() {
  if (worksheetLines_.empty()) return {};  // no worksheet in use
  std::string list;
  for (const WorksheetEntry& line : worksheetLines_) {
    if (line.mandatory == 1 && db_.GetOccurrenceCount(tab_groups::TagNumber(line.tagKey)) <= 0) list += line.tagKey + ", ";
  }
  if (list.empty()) return {};
  list.resize(list.size() - 2);
  return Msg(msg::kMandatoryMissing) + "\n\n" + list + "\n\n" + Msg(msg::kMandatoryMissingEnd);
}

std::string CRecordSession::RunEndProcedure() {
  if (endProc_.empty()) return {};
  std::string error = db_.RunProcFormat(endProc_);
  return error.empty() ? error : error + "\n\n" + ConvertDbToWindows(endProc_);
}

std::string CRecordSession::RunValidationFormat() {
  if (validation_.empty()) return {};
  std::string out;
  const int result = db_.EvalFormat(validation_, out);
  if (result == 0) return {};
  return (result > 0 ? ConvertDbToWindows(out) : out) + "\n\n" + ConvertDbToWindows(validation_);
}

std::string CRecordSession::WriteFailureText(int code) const {
  return "Quorvel could not write the record to the database " + settings_.name + " (engine code " +
         std::to_string(code) + "). The record stays as it is on the screen, not saved; try to save it again.";
}

void CRecordSession::ApplyRules(bool autonumber) {
  if (settings_.procRules) db_.ApplyProcRules(settings_.folder);
  if (autonumber) ::AssignAutonumber(db_, settings_.autonumberFile, settings_.autonumberPrefix);
}

std::string CRecordSession::FinishWrite(bool isNew, bool quiet) {
  std::string problem;
  savePrepared_ = false;
  if (isNew) {
    // The MFN is the one the write gave this record, whatever others added meanwhile.
    currentMfn_ = db_.GetCurrentMfn();
    RefreshRecordCount(quiet);
  }
  modified_ = false;
  // The next record's first change is logged again, whether or not a save prompt came between.
  changeLogged_ = false;
  if (!changeLog_.Write(Config().changeLogFile)) {
    // The lines stay queued for the next save.
    problem = change_log::WriteFailureMessage(Config().changeLogFile);
    if (!quiet) platform::ShowMessage(problem);
  }
  if (Config().UPDATE == 1) db_.IndexRecord(settings_.folder + settings_.name, currentMfn_);
  emit StateChanged();
  return problem;
}

bool CRecordSession::RunSave(const SavePolicy& policy, std::string& problem) {
  const bool quiet = !policy.interactive;
  problem = MissingMandatoryFields();
  if (!problem.empty() && !quiet) {
    if (platform::ShowMessage(problem, platform::MB_OKCANCEL) == platform::IDCANCEL) return false;
    problem.clear();
  }
  const bool isNew = newRecord_;
  newRecord_ = false;
  auto report = [&](const std::string& text) {
    if (text.empty()) return;
    if (quiet) {
      problem = text;
    } else {
      platform::ShowMessage(text, platform::MB_OK);
    }
  };
  // A save retried after a failed write finds the record already prepared: the end procedure
  // and the record rules are not run twice and a new record keeps the number it was given.
  if (!savePrepared_) report(RunEndProcedure());
  if (!policy.batch) report(RunValidationFormat());
  if (!savePrepared_) ApplyRules(policy.interactive ? isNew : policy.autonumber);
  savePrepared_ = true;
  if (const int code = db_.Write(policy.interactive); code != 0) {
    newRecord_ = isNew;
    problem = WriteFailureText(code);
    if (!quiet) platform::ShowMessage(problem, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  if (std::string failure = FinishWrite(isNew, quiet); !failure.empty()) problem = failure;
  if (!policy.batch) GoToRecord(currentMfn_);
  return true;
}

bool CRecordSession::SaveRecordChecked() {
  emit CommitPendingEdit();
  emit SaveStarting();
  std::string problem;
  return RunSave(SavePolicy{true, false, false}, problem);
}

std::string CRecordSession::SaveRecordQuiet(bool batch, bool autonumber) {
  std::string problem;
  RunSave(SavePolicy{false, batch, autonumber}, problem);
  return problem;
}

bool CRecordSession::StartImportedRecord() {
  importedEntry_ = changeLog_.Entries().size();
  QueueChangeLogEntry("Created");
  if (modified_ && !SaveRecordChecked()) {
    // No record was started: the log must not say one was created.
    changeLog_.TakeBack(importedEntry_);
    return false;
  }
  // A save of the displayed record wrote the entry with it: nothing is left to take back.
  if (changeLog_.Entries().size() <= importedEntry_) importedEntry_ = kNoImportedEntry;
  deleted_ = false;
  unreadable_ = false;
  newRecord_ = true;
  db_.UnlockRecord();
  db_.ResetRecord(0);
  savePrepared_ = false;
  if (std::string error = db_.RunProcFormat(startProc_); !error.empty())
    platform::ShowMessage(error + "\n\n" + ConvertDbToWindows(startProc_), platform::MB_OK);
  emit StateChanged();
  return true;
}

void CRecordSession::AbandonImportedRecord() {
  if (!newRecord_) return;
  if (importedEntry_ != kNoImportedEntry) changeLog_.TakeBack(importedEntry_);
  importedEntry_ = kNoImportedEntry;
  newRecord_ = false;
  modified_ = false;
  RefreshRecordCount(true);
  if (currentMfn_ >= 1 && currentMfn_ <= recordCount_) {
    ReadCurrentLocked(currentMfn_);
    ShowCurrentRecord();
  }
  emit StateChanged();
}

CRecordSession::SaveAnswer CRecordSession::RunSavePrompt() {
  CSaveRecordDlg prompt(dialogParent_);
  prompt.SetRecordName(settings_.name);
  platform::GetPrompts().RunDialog(prompt);
  switch (prompt.GetResult()) {
    case CSaveRecordDlg::kSave: return SaveAnswer::Save;
    case CSaveRecordDlg::kDiscard: return SaveAnswer::Discard;
    default: return SaveAnswer::Stay;
  }
}

bool CRecordSession::AskToSave() {
  emit CommitPendingEdit();
  if (modified_) {
    changeLogged_ = false;
    switch (RunSavePrompt()) {
      case SaveAnswer::Save:
        // A save that did not happen keeps the record: the command stops as for Cancel.
        if (!SaveRecordChecked()) return false;
        break;
      case SaveAnswer::Discard: break;
      case SaveAnswer::Stay: return false;
    }
  }
  db_.UnlockRecord();
  return true;
}
