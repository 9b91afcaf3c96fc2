// Saving the working record (the interactive save and the quiet one), starting an imported
// record, the save prompt, going to a record and closing the database.
#include <QApplication>

#include "app/config.h"
#include "app/save_record_dlg.h"
#include "db/codepage_conversion.h"
#include "db/message_table.h"
#include "editor/autonumber_counter.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "platform/prompts.h"

namespace {

constexpr int kMandatoryMissing = 81;
constexpr int kMandatoryMissingEnd = 82;
constexpr int kMfnBelowOne = 101;
constexpr int kMfnAboveLast = 105;
constexpr const char* kNewRecordMark = "???";
constexpr const char* kLastMfnMessage =
    "Quorvel informs that TYXO_DLL could not calculate last record, please try manually or close database. Record Saved.";

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Reads the leading digits and stops at the first other character, so "245a" gives 245. Text
// without a leading digit gives 0.
int TagOf(const std::string& text) {
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// Lists the worksheet lines whose mandatory mark is exactly 1 and whose tag has no occurrence in
// the record. An empty result means nothing is missing or no worksheet is in use.
std::string CQuorvelView::MissingMandatoryFields() {
  if (worksheetLines_.empty()) return {};  // no worksheet in use
  std::string list;
  for (const WorksheetEntry& line : worksheetLines_) {
    if (line.mandatory == 1 && db_.GetOccurrenceCount(TagOf(line.tagKey)) <= 0) list += line.tagKey + ", ";
  }
  if (list.empty()) return {};
  // Cuts the last separator: "100, 245, " becomes "100, 245". The check above guarantees that
  // there are two characters to cut.
  list.resize(list.size() - 2);
  return Msg(kMandatoryMissing) + "\n\n" + list + "\n\n" + Msg(kMandatoryMissingEnd);
}

// Returns an empty string when there is no procedure or it ran without error; otherwise the error
// followed by the procedure's own text, so that the user sees what failed.
std::string CQuorvelView::RunEndProcedure() {
  if (endProc_.empty()) return {};
  std::string error = db_.RunProcFormat(endProc_);
  return error.empty() ? error : error + "\n\n" + ConvertDbToWindows(endProc_);
}

std::string CQuorvelView::RunValidationFormat() {
  if (validation_.empty()) return {};
  std::string out;
  const int result = db_.EvalFormat(validation_, out);
  if (result == 0) return {};
  // Only a positive result has its output converted to Windows text; a negative one is joined as
  // it came. The format itself is database text and is converted in both cases.
  return (result > 0 ? ConvertDbToWindows(out) : out) + "\n\n" + ConvertDbToWindows(validation_);
}

std::string CQuorvelView::WriteFailureText(int code) const {
  return "Quorvel could not write the record to the database " + dbName_ + " (engine code " + std::to_string(code) +
         "). The record stays as it is on the screen, not saved; try to save it again.";
}

std::string CQuorvelView::FinishWrite(bool isNew, bool quiet) {
  std::string problem;
  savePrepared_ = false;
  if (isNew) {
    // The MFN is the one the write gave this record, whatever others added meanwhile.
    currentMfn_ = db_.GetCurrentMfn();
    ShowLastMfn(quiet);
    form_->MfnBox()->SetWindowText(std::to_string(currentMfn_));
  }
  modified_ = false;
  // The next record's first change is logged again, whether or not a save prompt came between.
  changeLogged_ = false;
  if (!changeLog_.Write(Config().key939)) {
    // The lines stay queued for the next save.
    problem = change_log::WriteFailureMessage(Config().key939);
    if (!quiet) platform::ShowMessage(problem);
  }
  if (Config().UPDATE == 1) db_.IndexRecord(folder_ + dbName_, currentMfn_);
  form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
  return problem;
}

std::string CQuorvelView::RunEndProcedureOnce() {
  // A save retried after a failed write finds the record already prepared: the end procedure
  // is not run twice on the same working record.
  return savePrepared_ ? std::string() : RunEndProcedure();
}

void CQuorvelView::ApplyRulesOnce(bool autonumber) {
  // The record rules are not applied twice and a new record keeps the number its first try took.
  if (savePrepared_) return;
  if (DbProfile().PROCFX == "1") db_.ApplyProcRules(folder_);
  if (autonumber) AssignAutonumber();
  savePrepared_ = true;
}

void CQuorvelView::OnSaveRecord() { SaveRecordChecked(); }

bool CQuorvelView::SaveRecordChecked() {
  Grid().CommitOpenEditor();
  WaitCursor wait;
  CMSFlexGrid& g = Grid();
  if (g.Row() > 0 && !grid_rows::IsFieldRow(g, g.Row())) {
    const int f = grid_rows::OwningFieldRow(g, g.Row());
    currentRow_ = previousRow_ = f;
  }
  if (std::string missing = MissingMandatoryFields(); !missing.empty()) {
    if (platform::ShowMessage(missing, platform::MB_OKCANCEL) == platform::IDCANCEL) return false;
  }
  const bool isNew = newRecord_;
  newRecord_ = false;
  if (std::string error = RunEndProcedureOnce(); !error.empty()) platform::ShowMessage(error, platform::MB_OK);
  if (std::string error = RunValidationFormat(); !error.empty()) platform::ShowMessage(error, platform::MB_OK);
  ApplyRulesOnce(isNew);
  if (const int code = db_.Write(true); code != 0) {
    newRecord_ = isNew;
    platform::ShowMessage(WriteFailureText(code), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  FinishWrite(isNew, false);
  GoToRecord(currentMfn_);
  return true;
}

std::string CQuorvelView::SaveRecordQuiet(bool batch, bool autonumber) {
  std::string result = MissingMandatoryFields();
  const bool isNew = newRecord_;
  newRecord_ = false;
  if (std::string error = RunEndProcedureOnce(); !error.empty()) result = error;
  if (!batch) {
    if (std::string error = RunValidationFormat(); !error.empty()) result = error;
  }
  ApplyRulesOnce(autonumber);
  if (const int code = db_.Write(false); code != 0) {
    newRecord_ = isNew;
    return WriteFailureText(code);
  }
  if (std::string problem = FinishWrite(isNew, true); !problem.empty()) result = problem;
  if (!batch) GoToRecord(currentMfn_);
  return result;
}

bool CQuorvelView::StartImportedRecord() {
  QueueChangeLogEntry("Created");
  if (modified_ && !SaveRecordChecked()) return false;
  deleted_ = false;
  newRecord_ = true;
  form_->MfnBox()->SetWindowText(kNewRecordMark);
  form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
  db_.UnlockRecord();
  db_.ResetRecord(0);
  savePrepared_ = false;
  if (std::string error = db_.RunProcFormat(startProc_); !error.empty())
    platform::ShowMessage(error + "\n\n" + ConvertDbToWindows(startProc_), platform::MB_OK);
  return true;
}

void CQuorvelView::AssignAutonumber() {
  ::AssignAutonumber(db_, DbProfile().AUTONUMBER, DbProfile().AUTOPREFIX);
}

void CQuorvelView::ShowLastMfn(bool quiet) {
  const int last = db_.GetLastMfnChecked();
  if (last > 0) {
    recordCount_ = last;
    form_->RecordCountBox()->SetWindowText(std::to_string(last));
    return;
  }
  if (!quiet) platform::ShowMessage(kLastMfnMessage);
  recordCount_ = currentMfn_;
}

// True means that the record may be left, and its lock has then been released. The save branch
// comes back here through GoToRecord, but with modified_ already false, so there is no second
// prompt. Discard leaves modified_ set; GoToRecord clears it before reading the record, and
// CloseDatabase clears it too.
bool CQuorvelView::AskToSave() {
  Grid().CommitOpenEditor();
  if (modified_) {
    changeLogged_ = false;
    CSaveRecordDlg prompt(this);
    prompt.SetRecordName(dbName_);
    platform::GetPrompts().RunDialog(prompt);
    switch (prompt.GetResult()) {
      case CSaveRecordDlg::kSave:
        // A save that did not happen keeps the record: the command stops as for Cancel.
        if (!SaveRecordChecked()) return false;
        break;
      case CSaveRecordDlg::kDiscard: break;
      default: return false;
    }
  }
  db_.UnlockRecord();
  return true;
}

// The result tells whether the user agreed to leave the record, not whether another one was shown:
// a number out of range gives a message and still returns true. With recordCount_ at 120, both 0
// and 121 are refused.
bool CQuorvelView::GoToRecord(int mfn) {
  const bool go = AskToSave();
  if (go) {
    ValidateLeftRow();
    if (mfn > recordCount_) {
      platform::ShowMessage(Msg(kMfnAboveLast) + " " + std::to_string(recordCount_));
    } else if (mfn < 1) {
      platform::ShowMessage(Msg(kMfnBelowOne));
    } else {
      form_->Tabs()->SetCurFocus(0);
      modified_ = false;
      newRecord_ = false;
      ReadCurrentLocked(mfn);
      DisplayCurrentRecord();
    }
  }
  form_->MfnBox()->SetWindowText(std::to_string(mfn));
  form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
  return go;
}

bool CQuorvelView::CloseDatabase() {
  changeLogged_ = false;
  // The question comes before anything is cleared, so that after Cancel the database is still open
  // with its record.
  if (!AskToSave()) return false;
  form_->HelpLine()->SetTextMatrix(0, 0, "");
  for (int i = 0; i < 5; ++i) form_->LeaderLabel(i)->SetTextMatrix(0, 1, "");
  form_->MfnBox()->hide();
  form_->MfnBox()->SetWindowText("");
  form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
  form_->RecordCountBox()->SetWindowText("");
  form_->Indicator1()->ResetContent();
  form_->Indicator2()->ResetContent();
  for (int i = 0; i < 5; ++i) form_->LeaderList(i)->ResetContent();
  form_->WorksheetList()->ResetContent();
  Grid().SetRows(1);
  DbProfile().name.clear();
  dbName_.clear();
  dictionary_.Clear();
  ResetDisplay();
  db_.Close();
  // Clears what a discarded edit left set; otherwise the next AskToSave would prompt for a record
  // that is gone.
  modified_ = false;
  newRecord_ = false;
  for (int i = 0; i < 5; ++i) {
    form_->LeaderList(i)->setEnabled(false);
    CMSFlexGrid* label = form_->LeaderLabel(i);
    label->SetRow(0);
    label->SetCol(1);
    label->SetCellBackColor(grid_rows::kDeletedGrey);
  }
  form_->Indicator1()->setEnabled(false);
  form_->Indicator2()->setEnabled(false);
  // The tab groups of a worksheet end with its database, so BuildTabGroups has to find this set to
  // return to the default ones.
  defaultTabs_ = true;
  BuildTabGroups();
  ResetDisplay();
  return true;
}
