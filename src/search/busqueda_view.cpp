/*
 * Connects the search form to the search session and paints the session's state back into the
 * form. Activation runs OnSetFocus, which calls Bind when the main frame has another editor than
 * the one held here; Bind points the session at that editor's catalogue before the grid and the
 * display-field combo are refilled. Searching, paging and changing the display field act on the
 * session first and then call FillResultGrid, which reads the hit count and the current page from
 * it.
 */
#include "search/busqueda_view.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "app/main_frame.h"
#include "app/message_table_load.h"
#include "app/quorvel_app.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/quorvel_view.h"
#include "editor/sorted_combo.h"
#include "platform/decimal.h"
#include "search/display_field.h"
#include "search/search_doc.h"
#include "search/search_form.h"
#include "search/search_history.h"
#include "search/term_index_dlg.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

// At 96 dots per inch 15 twips make one pixel, so the columns are about 47 and 300 pixels wide.
constexpr int kMfnColumnTwips = 700;
constexpr int kFieldColumnTwips = 4500;

}  // namespace

CBusquedaView::CBusquedaView(CDocument* document, CMainFrame& frame, QWidget* parent)
    : CView(document, parent), frame_(frame), form_(new CSearchForm(this)), session_(frame) {
  // The form's layout does not shrink below this size, so a smaller view would cut controls off.
  setMinimumSize(CSearchForm::FormSize());
  connect(form_, &CSearchForm::Command, this, &CBusquedaView::OnFormCommand);
  // QComboBox::activated fires for a user's choice only, so refilling a combo from code does not
  // start these handlers.
  connect(form_->History(), &QComboBox::activated, this, [this] { OnHistorySelect(); });
  connect(form_->DisplayField(), &QComboBox::activated, this, [this] { OnDisplayFieldChange(); });
  connect(form_->Results(), &CMSFlexGrid::DblClick, this, [this] { OnResultDblClick(); });
}

// The term browser is normally a child of the MDI window, not of this view, so it could outlive
// the view it was given.
CBusquedaView::~CBusquedaView() { CloseTermIndex(); }

void CBusquedaView::resizeEvent(QResizeEvent* event) {
  CView::resizeEvent(event);
  form_->setGeometry(rect());
}

void CBusquedaView::OnFormCommand(int id) {
  switch (id) {
    case form135::kSearch: OnSearch(); break;
    case form135::kClear: OnClearQuery(); break;
    case form135::kClose: OnCloseWindow(); break;
    case form135::kAnd: AppendToQuery(" * "); break;
    case form135::kOr: AppendToQuery(" + "); break;
    case form135::kNot: AppendToQuery(" ^ "); break;
    case form135::kOpenParen: AppendToQuery(" ( "); break;
    case form135::kCloseParen: AppendToQuery(" ) "); break;
    case form135::kTermIndex: OnTermIndex(); break;
    case form135::kPrevPage: OnPrevPage(); break;
    case form135::kNextPage: OnNextPage(); break;
    default: break;
  }
}

void CBusquedaView::OnInitialUpdate() {
  // The window opens 490 by 320 pixels.
  if (QWidget* window = parentWidget()) {
    while (window->parentWidget() && !qobject_cast<CChildFrame*>(window)) window = window->parentWidget();
    // Without a CChildFrame above the view the climb ends at the topmost ancestor, and that one is
    // resized.
    window->resize(490, 320);
  }
}

// The menu is rebuilt on deactivation too. On activation OnSetFocus goes first, so a new binding
// is in place by then.
void CBusquedaView::OnActivateView(bool active) {
  if (active) OnSetFocus();
  if (CQuorvelApp* app = TheApp()) BuildMainMenu(frame_, app->CurrentMenuDatabase());
}

// The form creates these labels and buttons with empty captions; Bind calls this once, on the
// first activation.
void CBusquedaView::SetTexts() {
  const std::pair<int, int> texts[] = {
      {form135::kQueryLabel, msg::kSearchQueryLabel},     {form135::kClear, msg::kSearchClear},
      {form135::kClose, msg::kSearchClose},               {form135::kSearch, msg::kSearchRun},
      {form135::kHistoryLabel, msg::kSearchHistoryLabel}, {form135::kTermIndex, msg::kSearchTermsButton},
      {form135::kDisplayFieldLabel, msg::kSearchFieldLabel}, {form135::kResultLabel, msg::kSearchResultLabel},
  };
  for (const auto& [id, entry] : texts) {
    QWidget* control = form_->Control(id);
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(ui::ToQt(Msg(entry)));
    else if (auto* button = qobject_cast<QPushButton*>(control)) button->setText(ui::ToQt(Msg(entry)));
  }
  FillResultGrid();
}

void CBusquedaView::Bind() {
  if (firstFocus_) SetTexts();
  else CloseTermIndex();
  bound_ = frame_.boundEditorView;
  auto* editor = qobject_cast<CQuorvelView*>(bound_.data());
  // The session is bound before the grid is filled because FillResultGrid takes its rows from the
  // session. With no bound view both strings are empty; a bound view that is not a CQuorvelView
  // still gives its name, but no path.
  session_.Bind(bound_ ? bound_->DatabaseName() : std::string(), editor ? editor->Session().CatalogPath() : std::string());
  FillResultGrid();
  FillDisplayFieldCombo();
  firstFocus_ = false;
}

void CBusquedaView::OnSetFocus() {
  // The flag matters when no editor is recorded: both pointers are then null and equal, and
  // without it the first activation would leave the labels blank. An editor that has been
  // destroyed reads as null in bound_.
  if (firstFocus_ || bound_ != frame_.boundEditorView) Bind();
  // One row means the heading alone, so typing starts in the query; with hits listed the focus
  // stays where it was.
  if (form_->Results()->Rows() == 1) form_->Query()->setFocus();
  if (auto* document = qobject_cast<CTyxoDocSearch*>(Document()))
    document->SetDocTitle(session_.DatabaseName() + " - " + Msg(msg::kSearchTitle));
  FillHistoryCombo();
}

void CBusquedaView::FillResultGrid() {
  CMSFlexGrid* grid = form_->Results();
  grid->SetRedraw(false);
  grid->Clear();
  grid->SetCols(2);
  grid->SetFixedCols(0);
  const int hits = session_.HitCount();
  // The grid has a full page of rows whenever there are hits: with 3 hits it gets 11 rows, the
  // heading, three filled and seven blank. The loop below does not check row, so PageRows must not
  // return more than kPageSize hits.
  grid->SetRows(hits > 0 ? CSearchSession::kPageSize + 1 : 1);
  grid->SetFixedRows(1);
  grid->SetColWidth(0, kMfnColumnTwips);
  grid->SetColWidth(1, kFieldColumnTwips);
  grid->SetColAlignment(0, CMSFlexGrid::kAlignLeftCenter);
  grid->SetColAlignment(1, CMSFlexGrid::kAlignLeftCenter);
  grid->SetTextMatrix(0, 0, Msg(msg::kSearchMfnHeading));
  grid->SetTextMatrix(0, 1, Msg(msg::kSearchFieldHeading));
  if (hits > 0) {
    int row = 1;
    for (const ResultRow& hit : session_.PageRows(DisplayTag())) {
      grid->SetTextMatrix(row, 0, std::to_string(hit.mfn));
      grid->SetTextMatrix(row, 1, hit.text);
      ++row;
    }
  }
  grid->SetRedraw(true);
}

void CBusquedaView::FillHistoryCombo() {
  QComboBox* combo = form_->History();
  const QSignalBlocker block(combo);
  combo->clear();
  // The set number travels as item data, where OnHistorySelect reads it back.
  for (const HistoryItem& item : HistoryComboItems(frame_)) combo->addItem(ui::ToQt(item.text), item.setNumber);
  // Entry 0 is the resting position, which OnHistorySelect ignores.
  combo->setCurrentIndex(0);
}

void CBusquedaView::FillDisplayFieldCombo() {
  CSortedCombo* combo = form_->DisplayField();
  const QSignalBlocker block(combo);
  combo->ResetContent();
  if (auto* editor = qobject_cast<CQuorvelView*>(bound_.data())) {
    // No separator is added here, so DatabaseFolder is relied on to end with one.
    for (const std::string& item : ReadDisplayFields(editor->Session().DatabaseFolder() + "quorvel\\fdt21.mst"))
      combo->AddString(item);
  }
  combo->SetCurSel(combo->GetCount() > 0 ? 0 : -1);
}

// The tag is read from the combo's text each time instead of being stored; "24 - Title" gives 24.
int CBusquedaView::DisplayTag() const { return DisplayFieldTag(form_->DisplayField()->WindowText()); }

void CBusquedaView::OnSearch() {
  // When the session returns false, the history, grid and status line keep what they showed.
  if (!session_.Search(ui::FromQt(form_->Query()->toPlainText()))) return;
  FillHistoryCombo();
  FillResultGrid();  // no hits: the grid is emptied
  form_->Status()->setText(ui::ToQt(session_.StatusText()));
}

void CBusquedaView::OnClearQuery() { form_->Query()->clear(); }

void CBusquedaView::OnCloseWindow() {
  // Closing goes through the template; a document without one is left open.
  if (CDocument* document = Document(); document && document->Template()) document->Template()->CloseDocument(document);
}

void CBusquedaView::AppendToQuery(const std::string& text) {
  // Setting the whole text ignores the cursor position and resets the edit's undo history.
  form_->Query()->setPlainText(form_->Query()->toPlainText() + ui::ToQt(text));
}

void CBusquedaView::AppendTerm(const std::string& term) {
  const QString query = form_->Query()->toPlainText();
  form_->Query()->setPlainText(query.isEmpty() ? ui::ToQt(term) : query + QStringLiteral(" + ") + ui::ToQt(term));
}

void CBusquedaView::OnHistorySelect() {
  QComboBox* combo = form_->History();
  // Skips the resting entry and also -1, the index of an empty combo.
  if (combo->currentIndex() <= 0) return;
  const int setNumber = combo->currentData().toInt();
  QString query = form_->Query()->toPlainText();
  if (!query.isEmpty()) query += QStringLiteral(" + ");
  // With "cat" in the query and set 3 chosen, the query becomes "cat + ( #3 )".
  form_->Query()->setPlainText(query + QStringLiteral("( #%1 )").arg(setNumber));
}

void CBusquedaView::OnDisplayFieldChange() {
  session_.RerunForDisplayField();
  // The new tag reaches the session here, through DisplayTag.
  FillResultGrid();
}

void CBusquedaView::OnPrevPage() {
  if (session_.PrevPage()) FillResultGrid();
}

void CBusquedaView::OnNextPage() {
  if (session_.NextPage()) FillResultGrid();
}

void CBusquedaView::OnResultDblClick() {
  // The row's MFN stands in column 0, whichever column was clicked.
  CMSFlexGrid* grid = form_->Results();
  // The heading row holds no MFN.
  if (grid->Row() < grid->FixedRows()) return;
  const int mfn = platform::ReadInt(grid->TextMatrix(grid->Row(), 0));
  auto* editor = qobject_cast<CQuorvelView*>(bound_.data());
  // A blank row below the last hit has no positive number, and a closed editor leaves bound_ null;
  // neither opens anything.
  if (mfn > 0 && editor) editor->Session().GoToRecord(mfn);
}

void CBusquedaView::OnTermIndex() {
  // Both tests are needed: the flag drops when the browser reports its closing, even if the object
  // still exists, and the pointer turns null when its owner deletes it.
  if (!termIndexOpen_ || !termIndex_) {
    QWidget* owner = parentWidget();
    while (owner && !qobject_cast<CChildFrame*>(owner)) owner = owner->parentWidget();
    termIndex_ = new CTermIndexDlg(this, owner ? owner : this);
  }
  // Set on every call, so a browser that was already open also gets the session's current
  // database.
  termIndex_->SetDatabase(session_.Database());
  termIndex_->showNormal();
  termIndex_->raise();
  termIndex_->setWindowTitle(ui::ToQt(session_.DatabaseName() + " - " + Msg(msg::kTermIndexTitle)));
  termIndexOpen_ = true;
}

CTermIndexDlg* CBusquedaView::TermIndex() const { return termIndexOpen_ ? termIndex_.data() : nullptr; }

// A second call does nothing, which matters because the document's close and then the destructor
// both come here.
void CBusquedaView::CloseTermIndex() {
  if (termIndexOpen_ && termIndex_) delete termIndex_.data();
  termIndexOpen_ = false;
}
