#include "editor/quorvel_view.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/shell_rules.h"
#include "db/definition_loaders.h"
#include "db/worksheet_loader.h"
#include "db/message_table.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/view_hooks.h"
#include "editor/worksheet_list.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "ui/colors.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/text.h"
#include "ui/twips.h"

namespace {

constexpr int kAskBuildDefinitions = 111;
constexpr int kWorksheetCaptionText = 170;
constexpr int kIndicator1CaptionText = 521;
constexpr int kIndicator2CaptionText = 522;
constexpr int kNoWorksheetText = 351;
constexpr int kModelText = 211;
constexpr int kDeletedHelpText = 106;
constexpr std::uint32_t kLeaderLabelBack = 0xD6F1F1;
constexpr std::uint32_t kModelBack = 0xEFE5E5;
constexpr const char* kNoDefinitionEditor =
    "The field definition editor is not available in this version of Quorvel, so the field "
    "definition table of this database cannot be built here. The window stays empty.";

std::uint32_t MenuColour() { return ui::FromQColor(QApplication::palette().color(QPalette::Button)); }

}  // namespace

CQuorvelView::CQuorvelView(CDocument* document, QWidget* parent) : CView(document, parent), form_(new CRecordForm(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_);
  Grid().SetView(this);
  setFocusProxy(&Grid());
  // The window is titled by the database of the profile just read, which the view opens.
  setWindowTitle(ui::ToQt(DbProfile().name));

  connect(form_, &CRecordForm::Command, this, [](int id) { ui::Router().Execute(id); });
  connect(form_, &CRecordForm::Resized, this, [] { Flags().titleRefresh = true; });
  connect(form_->WorksheetList(), QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeWorksheet(); });
  connect(form_->Tabs(), &CTabCtrl::Click, this, [this] { OnClickTab(); });
  connect(&Grid(), &CMSFlexGrid::Click, this, [this] { OnClickWorksheetGrid(); });
  connect(qApp, &QApplication::focusChanged, this, &CQuorvelView::OnFocusChanged);

  OnCommand(ui::cmd::kSaveRecord, [this] { OnSaveRecord(); });
  OnCommand(ui::cmd::kEditCopy, [this] { OnEditCopy(); });
  OnCommand(ui::cmd::kEditCut, [this] { OnEditCut(); });
  OnCommand(ui::cmd::kEditPaste, [this] { OnEditPaste(); });
  OnCommand(ui::cmd::kEditUndo, [this] { OnEditUndo(); });
  RegisterRecordCommands();
}

CQuorvelView::~CQuorvelView() {
  // QWidget's own destructor moves the focus and would call back into this half-destroyed view.
  disconnect(qApp, &QApplication::focusChanged, this, &CQuorvelView::OnFocusChanged);
  ClearActiveRecordView(this);
}

QSize CQuorvelView::sizeHint() const { return CRecordForm::FormSize(); }

CMarcFieldGrid& CQuorvelView::Grid() { return *form_->FieldGrid(); }
CMSFlexGrid* CQuorvelView::HelpLineGrid() { return form_->HelpLine(); }
CMSFlexGrid* CQuorvelView::FieldGrid() { return form_->FieldGrid(); }

void CQuorvelView::QueueChangeLogEntry(const std::string& action) { changeLog_.Queue(dbName_, action, currentMfn_); }

// ---- opening ----

void CQuorvelView::OnInitialUpdate() {
  // The window fits the form, shrinking only.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    QSize want = frame->size() - size() + CRecordForm::FormSize();
    frame->resize(frame->size().boundedTo(want.expandedTo(QSize(1, 1))));
  }
  CopyProfileSettings();
  SetupTopRow();
  Grid().SetBackColor(grid_rows::kWhite);
  Grid().SetRows(1);

  deleted_ = false;
  changeLog_.Clear();
  changeLogged_ = false;
  defaultTabs_ = true;
  model_ = false;
  tabChange_ = false;
  newRecord_ = false;
  currentRow_ = 0;
  notDeleted_ = true;

  BuildTabGroups();
  if (ViewHooks().loadPunctuation) ViewHooks().loadPunctuation(*this, dotsPath_);

  CMSFlexGrid* help = form_->HelpLine();
  help->SetRow(0);
  help->SetCol(0);
  help->SetColWidth(0, 11500);
  help->SetRowHeight(0, 315);
  for (CMSFlexGrid* g : {form_->ContentLength(), form_->RecordLength()}) {
    g->SetRow(0);
    g->SetCol(0);
    g->SetColWidth(0, 868);
    g->SetRowHeight(0, 325);
  }

  ResetDisplay();

  const DatabaseProfile& profile = DbProfile();
  if (profile.name.empty()) {
    ShowNoDatabase();
    WriteOpenedLine();
    return;
  }
  dbName_ = profile.name;
  if (!platform::FileExists(folder_ + "quorvel\\fdt21.mst")) {
    if (!PrepareDefinitionDatabases()) return;
  }
  fdtPath_ = folder_ + "quorvel\\fdt21.mst";
  fmtPath_ = folder_ + "quorvel\\fmt21.mst";
  pftPath_ = folder_ + "quorvel\\pft21.mst";
  catalogPath_ = folder_ + dbName_ + ".mst";
  if (db_.OpenReportingDamage(catalogPath_) == CTyxoDatabase::kDamaged) {
    ShowNoDatabase();
    return;
  }

  // The stored formats are listed before the first worksheet is applied, so that a WKST=
  // worksheet whose procedures name a stored format finds it.
  storedFormats_.clear();
  ListStoredFormats(storedFormats_, pftPath_);
  OpenDatabaseAndShow();
  DisplayCurrentRecord();
  WriteOpenedLine();
}

void CQuorvelView::CopyProfileSettings() {
  const DatabaseProfile& p = DbProfile();
  ldrBase_ = p.LDR;
  folder_ = p.folder;
  manualBase_ = p.MANUAL;
  worksheetName_ = p.WKST;
  dotsPath_ = p.DOTS;
  linked_.clear();
  for (const LinkedDatabase& l : p.linked) linked_.push_back(l);
  formatsOffered_.clear();
  for (const std::string& f : p.FORMATS) formatsOffered_.push_back(f);
}

void CQuorvelView::SetupTopRow() {
  form_->CaptionBox()->SetBackColor(MenuColour());
  form_->CaptionBox()->SetWindowText(Msg(kWorksheetCaptionText));
  form_->Indicator1Caption()->setText(ui::ToQt(Msg(kIndicator1CaptionText)));
  form_->Indicator2Caption()->setText(ui::ToQt(Msg(kIndicator2CaptionText)));
  form_->ModelIndicator()->SetBackColor(MenuColour());
}

bool CQuorvelView::PrepareDefinitionDatabases() {
  db_.Open(catalogPath_);  // still empty: the object gets an engine space, no file opens
  modified_ = false;
  if (platform::ShowMessage(Msg(kAskBuildDefinitions), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return false;
  definitionsBuild_ = false;
  if (!platform::FolderExists(folder_ + "quorvel")) platform::CreateFolder(folder_ + "quorvel");
  catalogPath_ = folder_ + dbName_ + ".mst";
  fdtPath_ = folder_ + "quorvel\\fdt21.mst";
  int answer = OnEditFdt21();
  definitionsBuild_ = true;
  if (answer != platform::IDOK) {
    modified_ = false;
    CloseDatabase();
    return false;
  }
  const std::string fmt = folder_ + "quorvel\\fmt21.mst";
  const std::string pft = folder_ + "quorvel\\pft21.mst";
  if (!platform::FileExists(fmt)) db_.Create(fmt, false);
  if (!platform::FileExists(pft)) {
    db_.Create(pft, false);
    db_.Close();
    std::string fst = pft.substr(0, pft.size() - 3) + "fst";
    platform::WriteFileReplace(fst, pft21::kFstText);
  }
  return true;
}

void CQuorvelView::OpenDatabaseAndShow() {
  if (!platform::FileExists(catalogPath_)) return;
  dictionary_.LoadFdt(fdtPath_);
  db_.Open(catalogPath_);
  modified_ = false;
  // A record read as deleted, or locked by another holder, is shown read-only; an empty
  // database (-1) is not.
  ReadCurrentLocked(currentMfn_);
  ShowLeader();
  form_->Indicator1()->setEnabled(!deleted_);
  form_->Indicator2()->setEnabled(!deleted_);

  CMSFlexGrid* help = form_->HelpLine();
  help->SetRow(0);
  help->SetCol(0);
  help->SetCellFontSize(11);
  help->SetColWidth(0, 11500);
  help->SetRowHeight(0, 315);

  recordCount_ = db_.GetLastMfn();
  form_->RecordCountBox()->SetWindowText(std::to_string(recordCount_));

  form_->WorksheetList()->ResetContent();
  FillWorksheetCombo(true);
  int wkst = worksheet_list::WkstPosition(worksheetItems_, worksheetName_);
  if (wkst != 0) {
    form_->WorksheetList()->SetCurSel(wkst);
    OnSelchangeWorksheet();
    return;
  }
  BuildRows();
  PaintRows(0, 0);
  if (Grid().Rows() > 1 && !deleted_) {
    Grid().SetRow(1);
    currentRow_ = 1;
    OnClickWorksheetGrid();
    highlightedRow_ = currentRow_;
  }
}

void CQuorvelView::ResetDisplay() {
  showEmptyRows_ = true;
  highlightedRow_ = 1;
  expansionActive_ = false;
  FillTabControl();
  form_->Tabs()->SetItemSize(10000, 16);
  SetupGridColumns();
  currentMfn_ = 1;
  form_->MfnBox()->SetWindowText("1");
  form_->MfnBox()->SetBackColor(grid_rows::kMfnNormal);
  static const char* kCaptions[5] = {"LEADER-05", "LEADER-06", "LEADER-07", "LEADER-17", "LEADER-18"};
  for (int i = 0; i < 5; ++i) {
    CMSFlexGrid* g = form_->LeaderLabel(i);
    g->SetColWidth(1, 430);
    g->SetColWidth(0, ui::PixelsToTwips(g->width(), g->logicalDpiX() > 0 ? g->logicalDpiX() : 96) - 430);
    g->SetRow(0);
    g->SetCol(0);
    g->SetText(kCaptions[i]);
    g->SetCellBackColor(kLeaderLabelBack);
    g->SetColAlignment(1, CMSFlexGrid::kAlignCenterCenter);
    g->SetCol(1);
    g->SetCellFontBold(true);
    g->SetCellFontSize(9);
  }
}

void CQuorvelView::ShowNoDatabase() {
  form_->MfnBox()->hide();
  Grid().SetRows(1);
  dbName_.clear();
  window()->setWindowTitle(ui::ToQt(MakeWindowTitle("", MenuProfileName(), Config().LANG)));
  for (int i = 0; i < 5; ++i) {
    form_->LeaderList(i)->setEnabled(false);
    CMSFlexGrid* g = form_->LeaderLabel(i);
    g->SetCol(1);
    g->SetBackColor(grid_rows::kDeletedGrey);
  }
  form_->Indicator1()->setEnabled(false);
  form_->Indicator2()->setEnabled(false);
}

void CQuorvelView::WriteOpenedLine() {
  // A log that cannot be opened only loses this line; the opening goes on.
  change_log::WriteNow(Config().key939, dbName_, "Opened", currentMfn_);
}

// ---- window ----

void CQuorvelView::OnActivateView(bool active) {
  Flags().titleRefresh = true;
  if (active) {
    SetActiveRecordView(this);
  } else {
    ClearActiveRecordView(this);
  }
}

void CQuorvelView::RepaintRows() {
  BuildRows();
  PaintRows(0, 0);
}

void CQuorvelView::Recaption(const std::string& oldNoWorksheet) {
  form_->CaptionBox()->SetWindowText(Msg(kWorksheetCaptionText));
  if (model_) {
    form_->ModelIndicator()->SetBackColor(kModelBack);
    form_->ModelIndicator()->SetWindowText(Msg(kModelText));
  }
  CSortedCombo* list = form_->WorksheetList();
  const int selected = list->GetCurSel();
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetLBText(i) != oldNoWorksheet) continue;
    const std::string now = Msg(kNoWorksheetText);
    list->setItemText(i, ui::ToQt(now));
    if (i < static_cast<int>(worksheetItems_.size())) worksheetItems_[static_cast<size_t>(i)] = now;
    break;
  }
  list->SetCurSel(selected);
  form_->Indicator1Caption()->setText(ui::ToQt(Msg(kIndicator1CaptionText)));
  form_->Indicator2Caption()->setText(ui::ToQt(Msg(kIndicator2CaptionText)));
  if (deleted_) form_->HelpLine()->SetTextMatrix(0, 0, Msg(kDeletedHelpText));
}

void CQuorvelView::SetWindowTitleForView() {
  window()->setWindowTitle(ui::ToQt(MakeWindowTitle(dbName_, MenuProfileName(), Config().LANG)));
}

void CQuorvelView::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
  if (now && isAncestorOf(now)) SetWindowTitleForView();
}

// ---- edit commands ----

void CQuorvelView::SendToCellEditor(const char* slot) {
  if (QWidget* edit = form_->CellEditor()->EditWidget()) QMetaObject::invokeMethod(edit, slot);
}

void CQuorvelView::OnEditCopy() { SendToCellEditor("copy"); }
void CQuorvelView::OnEditCut() { SendToCellEditor("cut"); }
void CQuorvelView::OnEditPaste() { SendToCellEditor("paste"); }
void CQuorvelView::OnEditUndo() { form_->CellEditor()->Undo(); }

// ---- hooks ----

int CQuorvelView::OnEditFdt21() {
  if (ViewHooks().editFieldDefinitions) return ViewHooks().editFieldDefinitions(*this);
  platform::ShowMessage(kNoDefinitionEditor, platform::MB_OK | platform::MB_ICONINFORMATION);
  return platform::IDCANCEL;
}

void CQuorvelView::ShowLeader() {
  if (ViewHooks().showLeader) ViewHooks().showLeader(*this);
}

RecordViewHooks& ViewHooks() {
  static RecordViewHooks hooks;
  return hooks;
}
