// The record view's command handlers: saving, navigation, the commands on the displayed record
// as a whole, the character map and the launchers of the other dialogs. Each asks the session
// and shows what it left.
#include <QStandardPaths>

#include "app/quorvel_app.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"
#include "ui/text.h"
#include "ui/wait_cursor.h"

namespace {

constexpr int kFullRecordSize = 32767;
constexpr const char* kNoCharacterMap =
    "No character map program was found on this computer (for instance gucharmap or kcharselect). "
    "Install one to pick special characters.";

void NotAvailable(const std::string& what) {
  platform::ShowMessage("The " + what + " is not available in this version of Quorvel.",
                        platform::MB_OK | platform::MB_ICONINFORMATION);
}

using DialogHook = std::function<void(CRecordSession&, QWidget*)>;

// Runs a dialog hook; false when it is not installed. No wait cursor is held over it: in Qt it
// would stay up over the whole modal dialog.
bool RunHook(const DialogHook& hook, CRecordSession& session, QWidget* parent, const std::string& what) {
  if (!hook) {
    NotAvailable(what);
    return false;
  }
  hook(session, parent);
  return true;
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
  OnCommand(kFieldDefinitions, [this] { OnEditFdt21(); });
  OnCommand(kWorksheetEditor, [this] { OnEditFmt21(); });
  OnCommand(kPrintFormats, [this] { OnEditPft21(); });
  OnCommand(kSearchButton, [this] { OnSearchToolbar(); });
  OnCommand(kSearchWindow, [this] { OnExpertSearch(); });
  OnCommand(kImportMarc, [this] { OnImportMarc(); });
  OnCommand(kExportMarc, [this] { OnExportMarc(); });
  OnCommand(kZ3950Dialog, [this] { OnZ3950(); });
  OnCommand(kDropDatabase, [this] { OnDropDatabase(); });
  OnCommand(kCopyRecord, [this] { OnCopyRecord(); });
  OnCommand(kCopyToClipboard, [this] { OnCopyRecordToClipboard(); });
  OnCommand(kPasteRecord, [this] { OnPasteRecordFromClipboard(); });
  OnCommand(kViewClipboard, [this] { OnViewClipboardRecord(); });
  OnCommand(kLowerCase, [this] { OnLowerCase(); });
  OnCommand(kUpperCase, [this] { OnUpperCase(); });
  OnCommand(kSentenceCase, [this] { OnSentenceCase(); });
  OnCommand(kTitleCase, [this] { OnTitleCase(); });
  OnCommand(kInvertCase, [this] { OnToggleCase(); });
  OnCommand(kSubfieldDown, [this] { OnMoveSubfieldDown(); });
  OnCommand(kSubfieldUp, [this] { OnMoveSubfieldUp(); });
  OnCommand(kEditFieldDialog, [this] { OnEditFieldInDialog(); });
}

void CQuorvelView::OnSaveRecord() {
  // A record locked elsewhere is read-only: nothing of it may be written.
  if (session_.Unreadable()) return;
  ui::WaitCursor wait;
  session_.SaveRecordChecked();
}

void CQuorvelView::OnNextRecord() { session_.NextRecord(); }
void CQuorvelView::OnPrevRecord() { session_.PrevRecord(); }
void CQuorvelView::OnFirstRecord() { session_.FirstRecord(); }
void CQuorvelView::OnLastRecord() { session_.LastRecord(); }

void CQuorvelView::OnDeleteRecord() {
  if (!session_.DeleteRecord()) return;
  SetDeletedLook(true);
  form_->HelpLine()->SetTextMatrix(0, 0, session_.ReadOnlyHelpText());
}

void CQuorvelView::OnUndeleteRecord() {
  if (!session_.UndeleteRecord()) return;
  SetDeletedLook(false);
  FinishShownRows();
  form_->HelpLine()->SetTextMatrix(0, 0, "");
}

void CQuorvelView::OnReloadRecord() {
  if (!session_.IsOpen()) return;
  const bool wasNew = session_.NewRecord();
  session_.ReloadRecord();
  if (!wasNew && Grid().Rows() > 1 && !session_.Deleted()) {
    session_.Roles().previous = 1;
    RunClickAction(1);
  }
}

void CQuorvelView::OnToggleEmptyFields() {
  CMarcFieldGrid& g = Grid();
  GridRowRoles& roles = session_.Roles();
  const int left = roles.current;
  session_.ToggleEmptyRows();
  if (left > 0 && left < g.Rows() && !session_.Deleted()) grid_rows::SetCellBack(g, left, grid_rows::kColContent, grid_rows::kWhite);
  g.SetRow(0);
  PaintRows(0, 0);
  if (g.Rows() > 1 && !session_.Deleted()) {
    roles.current = roles.previous = 1;
    RunClickAction(1);
  }
  form_->Indicator1()->SetCurSel(-1);
  form_->Indicator2()->SetCurSel(-1);
}

void CQuorvelView::OnDeleteAllFields() {
  if (session_.DeleteAllFields()) PaintRows(0, 0);
}

void CQuorvelView::OnViewFullRecord() {
  if (!ViewHooks().viewFullRecord) {
    NotAvailable("record viewer");
    return;
  }
  std::string text;
  {
    ui::WaitCursor wait;
    text = session_.DumpRecord(kFullRecordSize);
  }
  ViewHooks().viewFullRecord(session_, this, text);
}

void CQuorvelView::OnCharacterMap() {
  for (const char* name : {"gucharmap", "kcharselect"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty()) continue;
    // A program that is found but does not start lets the loop try the next name; the message
    // appears when none has started.
    if (platform::GetPrompts().StartProgram(ui::FromQt(path), {})) return;
  }
  platform::ShowMessage(kNoCharacterMap, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CQuorvelView::OnEditFdt21() {
  if (!ViewHooks().editFieldDefinitions) {
    NotAvailable("field definition editor");
    return;
  }
  ViewHooks().editFieldDefinitions(session_, this);
  if (session_.DefinitionsBuilt()) {
    session_.ReloadDictionary();
    ShowLeader();
    session_.BuildRows();
    PaintRows(0, 0);
  }
  ShowLeader();
  RunClickAction(session_.Roles().current < Grid().Rows() ? session_.Roles().current : -1);
}

void CQuorvelView::OnEditFmt21() {
  if (!RunHook(ViewHooks().editWorksheets, session_, this, "worksheet editor")) return;
  // The list is refilled keeping the worksheet chosen before.
  CSortedCombo* list = form_->WorksheetList();
  const int position = session_.RefreshWorksheetNames(list->WindowText());
  FillWorksheetCombo();
  list->SetCurSel(position);
  OnSelchangeWorksheet();
}

void CQuorvelView::OnEditPft21() {
  if (RunHook(ViewHooks().editPrintFormats, session_, this, "print format editor")) session_.ReloadStoredFormats();
}

void CQuorvelView::OnSearchToolbar() {
  // Ends any cell edit in progress before the search window opens.
  Grid().CommitOpenEditor();
  if (CQuorvelApp* app = TheApp()) app->OpenSearchWindow();
}

void CQuorvelView::OnImportMarc() { RunHook(ViewHooks().importMarc, session_, this, "MARC import"); }
void CQuorvelView::OnExportMarc() { RunHook(ViewHooks().exportMarc, session_, this, "MARC export"); }
void CQuorvelView::OnZ3950() { RunHook(ViewHooks().z3950, session_, this, "Z39.50 search"); }
void CQuorvelView::OnDropDatabase() { RunHook(ViewHooks().dropDatabase, session_, this, "database removal"); }
