/*
 * Runs a one-column grid dialog in which one row at most is highlighted; the two derived choosers
 * supply the list and the rule that cuts a code out of a file name. Their setters store the folder
 * and current code, which must happen before the dialog opens, because initialisation lists that
 * folder and looks for the code. Clicks then move the selected index, from which the result is
 * read.
 */
#include "app/chooser_dlgs.h"

#include <QPushButton>

#include "app/app_state.h"
#include "app/config.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/codepage.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

std::string Lower(const std::string& text) { return platform::LowerWin1252(text); }

// substr throws when the start lies past the end, so short names give "" instead; a partial tail
// is returned as it is ("abc", 2, 2 gives "c").
std::string Chars(const std::string& text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : "";
}

}  // namespace

CDbChooserDlg::CDbChooserDlg(int templateId, int gridId, int captionEntry, QWidget* parent)
    : CDialogBase(templateId, parent), captionEntry_(captionEntry) {
  SetDialogSize(200, 150);
  grid_ = AddControl(gridId, new CMSFlexGrid(this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  PlaceControl(gridId, 7, 7, 186, 112);
  PlaceControl(platform::IDOK, 86, 128, 50, 14);
  PlaceControl(platform::IDCANCEL, 143, 128, 50, 14);
  connect(grid_, &CMSFlexGrid::Click, this, [this] { OnGridClick(); });
}

void CDbChooserDlg::OnInitDialog() {
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  setWindowTitle(ui::ToQt(Msg(captionEntry_)));

  entries_.clear();
  List(entries_);
  current_ = Lower(current_);
  int matched = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Lowered in place before CodeOf sees it, so the match ignores case and ChosenFile needs no
    // conversion. If several files carry the code, the last one wins.
    entries_[i].file = Lower(entries_[i].file);
    if (CodeOf(entries_[i].file) == current_) matched = static_cast<int>(i);
  }
  if (matched >= 0) selected_ = matched;
  if (selected_ >= static_cast<int>(entries_.size())) selected_ = -1;

  grid_->SetFixedRows(0);
  grid_->SetFixedCols(0);
  grid_->SetCols(1);
  grid_->SetRows(static_cast<int>(entries_.size()));
  grid_->SetBackColor(kWhite);
  grid_->SetColWidth(0, 6500);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    grid_->SetTextMatrix(static_cast<int>(i), 0, entries_[i].name);
    SetRowColor(static_cast<int>(i), kWhite);
  }
  if (selected_ >= 0) {
    SetRowColor(selected_, kHighlight);
    Highlighted(selected_);
  }
}

// The colour applies to the grid's current cell, so that cell is moved and then put back:
// OnGridClick reads Row() after unpainting the old row. Row -1 (nothing selected) is ignored.
void CDbChooserDlg::SetRowColor(int row, std::uint32_t color) {
  if (row < 0 || row >= grid_->Rows()) return;
  int oldRow = grid_->Row(), oldCol = grid_->Col();
  grid_->SetRow(row);
  grid_->SetCol(0);
  grid_->SetCellBackColor(color);
  grid_->SetRow(oldRow);
  grid_->SetCol(oldCol);
}

void CDbChooserDlg::OnGridClick() {
  if (grid_->Rows() == 0) return;
  SetRowColor(selected_, kWhite);
  selected_ = grid_->Row();
  SetRowColor(selected_, kHighlight);
}

std::string CDbChooserDlg::ChosenFile() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return "";
  return entries_[static_cast<std::size_t>(selected_)].file;
}

CIdiomasDlg::CIdiomasDlg(QWidget* parent) : CDbChooserDlg(kTemplate, kGrid, 55, parent) {}

void CIdiomasDlg::SetSource(const std::string& folder, const std::string& language) {
  folder_ = folder;
  current_ = language;
}

void CIdiomasDlg::List(std::vector<DbFileEntry>& out) const { ListMessageDatabases(out, folder_); }

// The third and fourth characters: "abcd.mst" gives "cd".
std::string CIdiomasDlg::CodeOf(const std::string& file) const { return Chars(file, 2, 2); }

CPerfilesDlg::CPerfilesDlg(QWidget* parent) : CDbChooserDlg(kTemplate, kGrid, 180, parent) {}

void CPerfilesDlg::SetContext(const std::string& folder, const std::string& profile) {
  folder_ = folder;
  current_ = profile;
}

void CPerfilesDlg::List(std::vector<DbFileEntry>& out) const { ListProfileDatabases(out, folder_, Config().LANG); }

// The fifth and sixth characters: "abcdef.mst" gives "ef".
std::string CPerfilesDlg::CodeOf(const std::string& file) const { return Chars(file, 4, 2); }

// Called during initialisation once the grid text is filled, not on a click.
void CPerfilesDlg::Highlighted(int row) { MenuProfileName() = Grid()->TextMatrix(row, 0); }
