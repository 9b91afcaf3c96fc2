/*
 * Runs the lookup dialog on top of a TermLookup, which does the searching and holds the current
 * page, while the grid only mirrors that page. Opening the dialog opens the database and runs a
 * first search; later searches and page turns each refill the page and redraw the grid from it.
 * Grid row r shows page entry r, so a row number doubles as an index into the page. The
 * highlighted row is kept in remembered_, apart from the grid's own current row, and decides the
 * result.
 */
#include "editor/term_lookup_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/field_list.h"
#include "editor/record_view_dlg.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kHighlight = 0xE9FFFF;
constexpr int kColumnWidth = 6000;  // twips
constexpr const char* kInvertedFileError = "ERR_FILEINVERT ";

// The file title of a Windows path: after its last "\" up to the next ".".
std::string FileTitle(const std::string& path) {
  // "C:\data\cat.MST" gives "cat"; a name without a dot is returned whole, because substr accepts
  // npos as its length.
  const size_t slash = path.rfind('\\');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

CTermLookupDlg::CTermLookupDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(300, 250);
  AddControl(kKeyLabel, new QLabel(this));
  key_ = AddControl(kKey, new QLineEdit(this));
  AddControl(kSearch, new QPushButton(this));
  grid_ = AddControl(kGrid, new CMSFlexGrid(this));
  AddControl(kView, new QPushButton(this));
  AddControl(kNextPage, new QPushButton("->", this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);

  PlaceControl(kKeyLabel, 7, 9, 80, 9);
  PlaceControl(kKey, 90, 7, 140, 13);
  PlaceControl(kSearch, 237, 6, 56, 14);
  PlaceControl(kGrid, 7, 26, 286, 196);
  PlaceControl(kView, 7, 229, 50, 14);
  PlaceControl(kNextPage, 63, 229, 30, 14);
  PlaceControl(platform::IDOK, 185, 229, 50, 14);
  PlaceControl(platform::IDCANCEL, 243, 229, 50, 14);

  grid_->SetCols(1);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(0);
  // One grid row for each possible page entry, with no fixed header row to shift the numbering.
  grid_->SetRows(TermLookup::kPageRows);
  connect(grid_, &CMSFlexGrid::Click, this, [this] { OnClickGrid(); });
  // A double click ends the dialog as OK does, so the value comes from remembered_, not from the
  // grid's current row.
  connect(grid_, &CMSFlexGrid::DblClick, this, [this] { OnOK(); });
  connect(Control<QPushButton>(kSearch), &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(Control<QPushButton>(kView), &QPushButton::clicked, this, [this] { OnView(); });
  connect(Control<QPushButton>(kNextPage), &QPushButton::clicked, this, [this] { OnNextPage(); });
}

CTermLookupDlg::~CTermLookupDlg() = default;

void CTermLookupDlg::SetSource(const std::string& path, const std::string& fieldSpec, const std::string& prefix) {
  lookup_.SetSource(path, fieldSpec, prefix);
}

int CTermLookupDlg::DoModal() { return platform::GetPrompts().RunDialog(*this); }

void CTermLookupDlg::OnInitDialog() {
  Control<QPushButton>(kSearch)->setText(ui::ToQt(Msg(msg::kLookupSearchButton)));
  Control<QPushButton>(kView)->setText(ui::ToQt(Msg(msg::kLookupViewButton)));
  Control<QLabel>(kKeyLabel)->setText(ui::ToQt(Msg(msg::kLookupKeyLabel)));
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  setWindowTitle(ui::ToQt(FileTitle(lookup_.Path())));
  grid_->SetColWidth(0, kColumnWidth);
  // Must come before RunSearch, since a search without an open engine space returns false.
  lookup_.Open();
  remembered_ = 0;
  // With an empty key box this lists from the prefix itself. Only this first search reports a
  // failure; OnSearch drops the result.
  if (!RunSearch()) platform::ShowMessage(kInvertedFileError + Msg(msg::kFileNotOpened), platform::MB_OK);
}

void CTermLookupDlg::OnSearch() { RunSearch(); }

bool CTermLookupDlg::RunSearch() {
  // ShowPage changes text and alignment but no colours, so the old highlight has to be taken off
  // here.
  SetRowBack(remembered_, kWhite);
  const bool positioned = lookup_.Search(ui::FromQt(key_->text()));
  ShowPage();
  // The highlight moves to the top only if the first row shows text; otherwise remembered_ keeps
  // its value.
  if (!grid_->TextMatrix(0, 0).empty()) {
    remembered_ = 0;
    grid_->SetRow(0);
    SetRowBack(0, kHighlight);
  }
  return positioned;
}

void CTermLookupDlg::OnNextPage() {
  lookup_.NextPage();
  ShowPage();
}

void CTermLookupDlg::ShowPage() {
  const std::vector<TermRow>& page = lookup_.Page();
  // Runs over the whole grid, not just the page: with 3 entries, rows 3 to 24 are blanked so no
  // text of the previous page remains.
  for (int r = 0; r < TermLookup::kPageRows; ++r) {
    const bool filled = r < static_cast<int>(page.size());
    grid_->SetTextMatrix(r, 0, filled ? page[static_cast<size_t>(r)].display : std::string());
    if (!filled) continue;
    // The alignment goes to the grid's current cell, so the row is moved for the call and then put
    // back.
    const int oldRow = grid_->Row();
    grid_->SetRow(r);
    grid_->SetCol(0);
    grid_->SetCellAlignment(CMSFlexGrid::kAlignLeftTop);
    grid_->SetRow(oldRow);
  }
}

void CTermLookupDlg::SetRowBack(int row, std::uint32_t color) {
  if (row < 0 || row >= grid_->Rows()) return;
  const int oldRow = grid_->Row();
  grid_->SetRow(row);
  grid_->SetCol(0);
  grid_->SetCellBackColor(color);
  grid_->SetRow(oldRow);
}

void CTermLookupDlg::OnClickGrid() {
  const int row = grid_->Row();
  if (grid_->TextMatrix(row, 0).empty()) return;
  // White first, then the highlight: clicking the row already remembered leaves it highlighted.
  SetRowBack(remembered_, kWhite);
  SetRowBack(row, kHighlight);
  remembered_ = row;
}

void CTermLookupDlg::OnView() {
  const int row = grid_->Row();
  const std::vector<TermRow>& page = lookup_.Page();
  // Works on the grid's current row. The bound check protects the index below, as the grid can
  // have more rows than the page has entries.
  if (grid_->TextMatrix(row, 0).empty() || row >= static_cast<int>(page.size())) return;
  const std::string tagged = lookup_.DumpRecord(page[static_cast<size_t>(row)].mfn);
  CRecordViewDlg viewer(this);
  viewer.SetRecord(CTyxoDatabase(), CFieldList::Parse(tagged), false);
  viewer.DoModal();
}

std::string CTermLookupDlg::GetResult() const {
  const std::vector<TermRow>& page = lookup_.Page();
  // An empty or short page can leave remembered_ past its end; the result is then empty.
  if (remembered_ < 0 || remembered_ >= static_cast<int>(page.size())) return {};
  return page[static_cast<size_t>(remembered_)].value;
}

void CTermLookupDlg::OnOK() {
  // Closing gives back the engine space but keeps the page, so GetResult still works after the
  // dialog has ended.
  lookup_.Close();
  EndDialog(platform::IDOK);
}

void CTermLookupDlg::OnCancel() {
  lookup_.Close();
  EndDialog(platform::IDCANCEL);
}
