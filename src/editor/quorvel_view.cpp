#include "db/message_entries.h"
#include "editor/quorvel_view.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/shell_rules.h"
#include "db/message_table.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/view_hooks.h"
#include "ui/colors.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/text.h"
#include "ui/twips.h"

namespace {

constexpr std::uint32_t kLeaderLabelBack = 0xD6F1F1;
constexpr std::uint32_t kModelBack = 0xEFE5E5;

std::uint32_t MenuColour() { return ui::FromQColor(QApplication::palette().color(QPalette::Button)); }

}  // namespace

CQuorvelView::CQuorvelView(CDocument* document, QWidget* parent)
    : CView(document, parent), form_(new CRecordForm(this)), session_(this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form_);
  session_.SetDialogParent(this);
  Grid().SetSession(&session_);
  setFocusProxy(&Grid());
  // The window is titled by the database of the profile just read, which the view opens.
  setWindowTitle(ui::ToQt(DbProfile().name));

  connect(form_, &CRecordForm::Command, this, [](int id) { ui::Router().Execute(id); });
  connect(form_, &CRecordForm::Resized, this, [] { Flags().titleRefresh = true; });
  connect(form_, &CRecordForm::HiddenMfnBoxClicked, this, [this] { RestoreMfnBox(); });
  connect(form_->MfnBox(), &CMfnEdit::MfnEntered, this, [this](int mfn) {
    session_.GoToRecord(mfn);
    form_->MfnBox()->SetWindowText(std::to_string(mfn));
  });
  connect(form_->WorksheetList(), QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeWorksheet(); });
  connect(form_->Tabs(), &CTabCtrl::Click, this, [this] { OnClickTab(); });
  connect(&Grid(), &CMSFlexGrid::Click, this, [this] { OnClickWorksheetGrid(); });
  connect(&Grid(), &CMarcFieldGrid::ClickActionRequested, this, [this] { OnClickWorksheetGrid(); });
  connect(&Grid(), &CMarcFieldGrid::RepaintRequested, this, [this](int first) { PaintRows(first, 0); });
  connect(&Grid(), &CMarcFieldGrid::ContentLengthChanged, this, [this](int n) { SetContentLength(n); });
  connect(&Grid(), &CMarcFieldGrid::FixedFieldEditRequested, this, [this] { EditFixedPositionField(); });
  connect(&Grid(), &CMarcFieldGrid::IndicatorListRequested, this, [this](int which) {
    CSortedCombo* list = which == 1 ? form_->Indicator1() : form_->Indicator2();
    if (list->count() > 0) {
      list->setFocus(Qt::OtherFocusReason);
      list->showPopup();
    }
  });
  connect(&session_, &CRecordSession::RecordShown, this, [this] { ShowRecord(); });
  connect(&session_, &CRecordSession::StateChanged, this, [this] { ShowState(); });
  connect(&session_, &CRecordSession::CommitPendingEdit, this, [this] { CommitPendingEdit(); });
  connect(&session_, &CRecordSession::LeavingRows, this, [this] {
    ValidateLeftRow();
    CommitPendingEdit();
  });
  connect(&session_, &CRecordSession::SaveStarting, this, [this] {
    // A save from a subfield row validates nothing on the way: its field is the row left.
    CMSFlexGrid& g = Grid();
    if (g.Row() > 0 && !grid_rows::IsFieldRow(g, g.Row())) {
      const int f = grid_rows::OwningFieldRow(g, g.Row());
      session_.Roles().current = session_.Roles().previous = f;
    }
  });
  connect(qApp, &QApplication::focusChanged, this, &CQuorvelView::OnFocusChanged);

  OnCommand(ui::cmd::kSaveRecord, [this] { OnSaveRecord(); });
  OnCommand(ui::cmd::kEditCopy, [this] { OnEditCopy(); });
  OnCommand(ui::cmd::kEditCut, [this] { OnEditCut(); });
  OnCommand(ui::cmd::kEditPaste, [this] { OnEditPaste(); });
  OnCommand(ui::cmd::kEditUndo, [this] { OnEditUndo(); });
  RegisterRecordCommands();
  ConnectRecordPanels();
}

CQuorvelView::~CQuorvelView() {
  // QWidget's own destructor moves the focus and would call back into this half-destroyed view.
  disconnect(qApp, &QApplication::focusChanged, this, &CQuorvelView::OnFocusChanged);
  session_.disconnect(this);
  Grid().disconnect(this);
  ClearActiveRecordView(this);
}

QSize CQuorvelView::sizeHint() const { return CRecordForm::FormSize(); }

CMarcFieldGrid& CQuorvelView::Grid() { return *form_->FieldGrid(); }
CMSFlexGrid* CQuorvelView::HelpLineGrid() { return form_->HelpLine(); }
CMSFlexGrid* CQuorvelView::FieldGrid() { return form_->FieldGrid(); }

void CQuorvelView::ValidateLeftRow() { session_.ValidateLeftRow(Grid().Row()); }

void CQuorvelView::CommitPendingEdit() { Grid().CommitOpenEditor(); }

// ---- opening ----

void CQuorvelView::OnInitialUpdate() {
  // The window fits the form, shrinking only.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    QSize want = frame->size() - size() + CRecordForm::FormSize();
    frame->resize(frame->size().boundedTo(want.expandedTo(QSize(1, 1))));
  }
  SetupTopRow();
  Grid().SetBackColor(grid_rows::kWhite);
  Grid().SetRows(1);
  if (ViewHooks().loadPunctuation) ViewHooks().loadPunctuation(Grid(), DbProfile().DOTS);
  SetupBottomGrids();
  ResetDisplay();

  switch (session_.Open(DbProfile())) {
    case CRecordSession::OpenResult::NoDatabase: ShowNoDatabase(); return;
    case CRecordSession::OpenResult::NotOpened: ShowNoDatabase(); return;
    case CRecordSession::OpenResult::Opened: break;
  }
  // The indicator lists of an editable record are as the click on its first row left them.
  if (session_.Deleted()) {
    form_->Indicator1()->setEnabled(false);
    form_->Indicator2()->setEnabled(false);
  }
  form_->HelpLine()->SetCellFontSize(11);
  // The session showed MFN 1 while it opened; the list is filled now that it has its items.
  FillWorksheetCombo();
}

void CQuorvelView::SetupTopRow() {
  form_->CaptionBox()->SetBackColor(MenuColour());
  form_->CaptionBox()->SetWindowText(Msg(msg::kWorksheetCaption));
  form_->Indicator1Caption()->setText(ui::ToQt(Msg(msg::kIndicator1Caption)));
  form_->Indicator2Caption()->setText(ui::ToQt(Msg(msg::kIndicator2Caption)));
  form_->ModelIndicator()->SetBackColor(MenuColour());
}

void CQuorvelView::SetupBottomGrids() {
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
}

void CQuorvelView::ResetDisplay() {
  FillTabControl();
  form_->Tabs()->SetItemSize(10000, 16);
  SetupGridColumns();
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

void CQuorvelView::ShowEmptyDatabase() {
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
  for (int i = 0; i < 5; ++i) {
    form_->LeaderList(i)->setEnabled(false);
    CMSFlexGrid* label = form_->LeaderLabel(i);
    label->SetRow(0);
    label->SetCol(1);
    label->SetCellBackColor(grid_rows::kDeletedGrey);
  }
  form_->Indicator1()->setEnabled(false);
  form_->Indicator2()->setEnabled(false);
  ResetDisplay();
}

bool CQuorvelView::CloseDatabase() {
  if (!session_.CloseDatabase()) return false;
  ShowEmptyDatabase();
  return true;
}

void CQuorvelView::RestoreMfnBox() {
  CMfnEdit* box = form_->MfnBox();
  if (!session_.IsOpen() || box->isVisible()) return;
  box->SetWindowText(session_.MfnText());
  box->show();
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
  session_.BuildRows();
  PaintRows(0, 0);
}

void CQuorvelView::Recaption(const std::string& oldNoWorksheet) {
  form_->CaptionBox()->SetWindowText(Msg(msg::kWorksheetCaption));
  if (session_.ModelFlag()) ShowModelIndicator();
  CSortedCombo* list = form_->WorksheetList();
  const int selected = list->GetCurSel();
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetLBText(i) != oldNoWorksheet) continue;
    list->setItemText(i, ui::ToQt(Msg(msg::kNoWorksheet)));
    break;
  }
  session_.RefreshWorksheetNames("");
  list->SetCurSel(selected);
  form_->Indicator1Caption()->setText(ui::ToQt(Msg(msg::kIndicator1Caption)));
  form_->Indicator2Caption()->setText(ui::ToQt(Msg(msg::kIndicator2Caption)));
  if (session_.Deleted()) form_->HelpLine()->SetTextMatrix(0, 0, session_.ReadOnlyHelpText());
}

void CQuorvelView::SetWindowTitleForView() {
  window()->setWindowTitle(ui::ToQt(MakeWindowTitle(session_.DatabaseName(), MenuProfileName(), Config().LANG)));
}

void CQuorvelView::OnFocusChanged(QWidget* /*old*/, QWidget* now) {
  // The new focus widget is null when the focus leaves the application; the title is then left
  // alone.
  if (now && isAncestorOf(now)) SetWindowTitleForView();
}

// ---- edit commands ----

void CQuorvelView::SendToCellEditor(const char* slot) {
  // The slot is called by name through Qt's meta-object system, so the edit widget's class need
  // not be known here, but it must have slots called copy, cut and paste. Without an edit widget
  // the command does nothing.
  if (QWidget* edit = form_->CellEditor()->EditWidget()) QMetaObject::invokeMethod(edit, slot);
}

void CQuorvelView::OnEditCopy() { SendToCellEditor("copy"); }
void CQuorvelView::OnEditCut() { SendToCellEditor("cut"); }
void CQuorvelView::OnEditPaste() { SendToCellEditor("paste"); }
// Undo goes to the cell editor itself, not to its edit widget as the other three commands do.
void CQuorvelView::OnEditUndo() { form_->CellEditor()->Undo(); }

void CQuorvelView::ShowModelIndicator() {
  CMfnEdit* box = form_->ModelIndicator();
  box->SetBackColor(session_.ModelFlag() ? kModelBack : MenuColour());
  box->SetWindowText(session_.ModelFlag() ? Msg(msg::kModelInUse) : std::string());
}

void CQuorvelView::ShowLeader() {
  if (ViewHooks().showLeader) ViewHooks().showLeader(session_, *form_);
}

RecordViewHooks& ViewHooks() {
  // One set of hooks serves all views. It is created at the first call, so code that fills it
  // during program start does not depend on the order of static initialisation.
  static RecordViewHooks hooks;
  return hooks;
}
