// The record view's navigation and its commands on the displayed record as a whole: next,
// previous, first and last record, delete, undelete, reload, the absent-field rows, delete all
// fields, the full record, the character map and the launchers of the other dialogs.
#include <QApplication>
#include <QStandardPaths>
#include <vector>

#include "app/quorvel_app.h"
#include "db/definition_loaders.h"
#include "db/message_table.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/view_hooks.h"
#include "engine/status.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"
#include "ui/text.h"

using namespace grid_rows;

namespace {

constexpr int kDeletedHelpText = 106;
constexpr int kFullRecordSize = 32767;
constexpr const char* kNoCharacterMap =
    "No character map program was found on this computer (for instance gucharmap or kcharselect). "
    "Install one to pick special characters.";

struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void NotAvailable(const std::string& what) {
  platform::ShowMessage("The " + what + " is not available in this version of Quorvel.",
                        platform::MB_OK | platform::MB_ICONINFORMATION);
}

void RunHook(const std::function<void(CQuorvelView&)>& hook, CQuorvelView& view, const std::string& what) {
  if (hook) {
    hook(view);
  } else {
    NotAvailable(what);
  }
}

}  // namespace

void CQuorvelView::RegisterRecordCommands() {
  using namespace ui::cmd;
  OnCommand(kNextRecord, [this] { OnNextRecord(); });
  OnCommand(kPrevRecord, [this] { OnPrevRecord(); });
  OnCommand(kFirstRecord, [this] { OnFirstRecord(); });
  OnCommand(kLastRecord, [this] { OnLastRecord(); });
  OnCommand(kDeleteRecord, [this] { OnDeleteRecord(); });
  OnCommand(kUndeleteRecord, [this] { OnUndeleteRecord(); });
  OnCommand(kReloadRecord, [this] { OnReloadRecord(); });
  OnCommand(kToggleAbsentFields, [this] { OnToggleEmptyFields(); });
  OnCommand(kDeleteAllFields, [this] { OnDeleteAllFields(); });
  OnCommand(kFullRecordView, [this] { OnViewFullRecord(); });
  OnCommand(kCharacterMap, [this] { OnCharacterMap(); });
  OnCommand(kFieldDefinitions, [this] {
    if (!ViewHooks().editFieldDefinitions) {
      OnEditFdt21();
      return;
    }
    {
      WaitCursor wait;
      OnEditFdt21();
    }
    if (definitionsBuild_) {
      dictionary_.LoadFdt(fdtPath_);
      ShowLeader();
      BuildRows();
      PaintRows(0, 0);
    }
    if (currentRow_ < Grid().Rows()) Grid().SetRow(currentRow_);
    ShowLeader();
    OnClickWorksheetGrid();
  });
  OnCommand(kWorksheetEditor, [this] { OnEditFmt21(); });
  OnCommand(kPrintFormats, [this] { OnEditPft21(); });
  OnCommand(kSearchButton, [this] { OnSearchToolbar(); });
  OnCommand(kSearchWindow, [this] { OnExpertSearch(); });
  OnCommand(kImportMarc, [this] { OnImportMarc(); });
  OnCommand(kExportMarc, [this] { OnExportMarc(); });
  OnCommand(kZ3950Dialog, [this] { OnZ3950(); });
  OnCommand(kDropDatabase, [this] { OnDropDatabase(); });
}

void CQuorvelView::ReadCurrentLocked(int mfn) {
  currentMfn_ = mfn;
  savePrepared_ = false;
  const int code = db_.Read(mfn, true);
  // Any code but 0 shows the record read-only; only the engine's deleted flag offers Undelete.
  // -1 is an MFN past the last one: in an empty catalogue there is no record to protect.
  deleted_ = code != 0 && code != -1;
  unreadable_ = deleted_ && code != tyxo::kDeleted;
  notDeleted_ = !deleted_;
}

bool CQuorvelView::PrepareMove() {
  expansionActive_ = false;
  if (!AskToSave()) return false;
  ValidateLeftRow();
  Grid().CommitOpenEditor();
  form_->Tabs()->SetCurFocus(0);
  return true;
}

void CQuorvelView::StepRecord(int step) {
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
    ShowLeader();
    form_->MfnBox()->SetWindowText(std::to_string(currentMfn_));
    form_->MfnBox()->SetBackColor(kMfnNormal);
  }
  DisplayCurrentRecord();
  if (recordCount_ > 0) ShowLastMfn();
}

void CQuorvelView::JumpToRecord(bool last) {
  if (!PrepareMove()) return;
  newRecord_ = false;
  const int lastMfn = db_.GetLastMfn();
  if (lastMfn >= 0) recordCount_ = lastMfn;
  modified_ = false;
  // An empty catalogue has no last record: MFN 1 stands for it, as at the opening.
  ReadCurrentLocked(last && recordCount_ > 0 ? recordCount_ : 1);
  ShowLeader();
  form_->MfnBox()->SetWindowText(std::to_string(currentMfn_));
  form_->MfnBox()->SetBackColor(kMfnNormal);
  DisplayCurrentRecord();
  if (recordCount_ > 0) ShowLastMfn();
}

void CQuorvelView::OnNextRecord() { StepRecord(1); }
void CQuorvelView::OnPrevRecord() { StepRecord(-1); }
void CQuorvelView::OnFirstRecord() { JumpToRecord(false); }
void CQuorvelView::OnLastRecord() { JumpToRecord(true); }

void CQuorvelView::SetDeletedLook(bool deleted) {
  const std::uint32_t back = deleted ? kDeletedGrey : kWhite;
  for (int i = 0; i < 5; ++i) {
    form_->LeaderList(i)->setEnabled(!deleted);
    CMSFlexGrid* label = form_->LeaderLabel(i);
    label->SetRow(0);
    label->SetCol(1);
    label->SetCellBackColor(back);
  }
  form_->Indicator1()->setEnabled(!deleted);
  form_->Indicator2()->setEnabled(!deleted);
  form_->MfnBox()->SetBackColor(kMfnModified);
  CMarcFieldGrid& g = Grid();
  for (int r = 1; r < g.Rows(); ++r) {
    for (int c = kColTag; c <= kColContent; ++c) SetCellBack(g, r, c, back);
  }
}

void CQuorvelView::OnDeleteRecord() {
  if (!notDeleted_ || unreadable_ || dbName_.empty()) return;
  QueueChangeLogEntry("Deleted");
  db_.MarkDeleted();
  modified_ = true;
  deleted_ = true;
  SetDeletedLook(true);
  form_->HelpLine()->SetTextMatrix(0, 0, Msg(kDeletedHelpText));
  notDeleted_ = false;
}

void CQuorvelView::OnUndeleteRecord() {
  // Offered only for a deleted record: one held by another holder stays as it is.
  if (notDeleted_ || unreadable_ || dbName_.empty()) return;
  QueueChangeLogEntry("Undeleted");
  modified_ = true;
  db_.Undelete();
  if (const int code = db_.Write(false); code != 0) {
    platform::ShowMessage("Quorvel could not write the undeleted record to the database " + dbName_ +
                              " (engine code " + std::to_string(code) + "). Save it to try again.",
                          platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  SetDeletedLook(false);
  deleted_ = false;
  notDeleted_ = true;
  FinishShownRows();
  form_->HelpLine()->SetTextMatrix(0, 0, "");
}

void CQuorvelView::OnReloadRecord() {
  if (dbName_.empty()) return;
  modified_ = false;
  if (newRecord_) {
    StartImportedRecord();
    DisplayCurrentRecord();
  } else {
    expansionActive_ = false;
    db_.UnlockRecord();
    ReadCurrentLocked(currentMfn_);
    DisplayCurrentRecord();
    if (Grid().Rows() > 1 && !deleted_) {
      previousRow_ = 1;
      Grid().SetRow(1);
      OnClickWorksheetGrid();
    }
  }
  form_->MfnBox()->SetBackColor(kMfnNormal);
}

void CQuorvelView::OnToggleEmptyFields() {
  ValidateLeftRow();
  showEmptyRows_ = !showEmptyRows_;
  CMarcFieldGrid& g = Grid();
  if (currentRow_ > 0 && currentRow_ < g.Rows() && !deleted_) SetCellBack(g, currentRow_, kColContent, kWhite);
  g.SetRow(0);
  currentRow_ = 0;
  // Only the display changes: the worksheet's start procedure is not run again, so that it
  // cannot add its fields a second time.
  const bool tabChange = tabChange_;
  tabChange_ = true;
  BuildRows();
  tabChange_ = tabChange;
  PaintRows(0, 0);
  if (g.Rows() > 1 && !deleted_) {
    g.SetRow(1);
    currentRow_ = previousRow_ = 1;
    OnClickWorksheetGrid();
  }
  form_->Indicator1()->SetCurSel(-1);
  form_->Indicator2()->SetCurSel(-1);
}

void CQuorvelView::OnDeleteAllFields() {
  if (deleted_ || dbName_.empty()) return;
  db_.DeleteField(-1, 0);
  form_->MfnBox()->SetBackColor(kMfnNormal);
  modified_ = true;
  BuildRows();
  PaintRows(0, 0);
}

void CQuorvelView::OnViewFullRecord() {
  if (!ViewHooks().viewFullRecord) {
    NotAvailable("record viewer");
    return;
  }
  WaitCursor wait;
  std::vector<char> buffer(kFullRecordSize + 1, '\0');
  db_.Dump(buffer.data(), kFullRecordSize);  // a record too long for the viewer shows cut short
  ViewHooks().viewFullRecord(*this, std::string(buffer.data()));
}

void CQuorvelView::OnCharacterMap() {
  for (const char* name : {"gucharmap", "kcharselect"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty()) continue;
    if (platform::GetPrompts().StartProgram(ui::FromQt(path), {})) return;
  }
  platform::ShowMessage(kNoCharacterMap, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CQuorvelView::OnEditFmt21() {
  if (!ViewHooks().editWorksheets) {
    NotAvailable("worksheet editor");
    return;
  }
  {
    WaitCursor wait;
    ViewHooks().editWorksheets(*this);
  }
  // The list is refilled keeping the worksheet chosen before (FillWorksheetCombo remembers it
  // before emptying the list).
  FillWorksheetCombo(false);
  OnSelchangeWorksheet();
}

void CQuorvelView::OnEditPft21() {
  if (!ViewHooks().editPrintFormats) {
    NotAvailable("print format editor");
    return;
  }
  {
    WaitCursor wait;
    ViewHooks().editPrintFormats(*this);
  }
  storedFormats_.clear();
  ListStoredFormats(storedFormats_, pftPath_);
}

void CQuorvelView::OnSearchToolbar() {
  Grid().CommitOpenEditor();
  if (CQuorvelApp* app = TheApp()) app->OpenSearchWindow();
}

void CQuorvelView::OnImportMarc() { RunHook(ViewHooks().importMarc, *this, "MARC import"); }
void CQuorvelView::OnExportMarc() { RunHook(ViewHooks().exportMarc, *this, "MARC export"); }
void CQuorvelView::OnZ3950() { RunHook(ViewHooks().z3950, *this, "Z39.50 search"); }
void CQuorvelView::OnDropDatabase() { RunHook(ViewHooks().dropDatabase, *this, "database removal"); }
