/*
 * Edits a fixed-length field position by position. The model splits the value over the positions;
 * the position grid shows a row for each with its label, glyph and value, and the character grid
 * shows the joined characters. SetData has to come before the dialog opens, because OnInitDialog
 * loads the model from what it stored. Clicking a row marks its characters, and ChooseCode brings
 * codes from a linked table into the model. OnOK writes the model's result to value_, a step that
 * cancelling skips.
 */
#include "editor/fixed_field_dlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "db/code_list_search.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/codigos_dlg.h"
#include "editor/grid_rows.h"
#include "editor/record_session.h"
#include "platform/codepage.h"
#include "platform/prompts.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

// Colours have red in the lowest byte (0xBBGGRR): 0x0000FF is pure red and kLabelFore, 0x000096, a
// darker red.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kSelectedBack = 0xE9FFFF;   // the selected position's value
constexpr std::uint32_t kLabelFore = 0x000096;
constexpr std::uint32_t kLabelBack = 0xDDEDD7;
constexpr std::uint32_t kGlyphBack = 0xFFF9FF;
constexpr std::uint32_t kMarkedFore = 0x0000FF;     // red: the characters of the current position
constexpr std::uint32_t kMarkedBack = 0xEBFFEB;
constexpr int kLabelWidth = 3500;                    // twips
constexpr int kGlyphWidth = 300;
constexpr int kValueWidth = 3400;
constexpr int kRowHeight = 315;                     // room for the 11 point labels
constexpr int kCharacterWidth = 194;

// The text is an ordinary character that turns into a picture only in its symbol font, so both
// have to be set on a cell together.
struct PositionGlyph {
  const char* text;
  const char* font;
};

// The glyph of a position's kind in column 1.
PositionGlyph GlyphOfPosition(int kind) {
  switch (kind) {
    case grid_rows::kKindComputed: return {"\xCF", "Webdings"};
    case grid_rows::kKindLookup: return {"6", "Webdings"};
    case grid_rows::kKindCodeList: return {"<", "Wingdings"};
    default: return {"4", "Webdings"};
  }
}

// Formats one cell of a grid, leaving its current cell where it was.
struct CellLook {
  std::uint32_t fore = kBlack;
  std::uint32_t back = kWhite;
  float size = 8;
  bool bold = false;
  // Null leaves the cell's font name as it is.
  const char* font = nullptr;
};

// The SetCell calls take no coordinates and work on the current cell, so the target is made
// current for the time of the formatting.
void FormatCell(CMSFlexGrid& grid, int row, int col, const CellLook& look) {
  const int keepRow = grid.Row(), keepCol = grid.Col();
  grid.SetRow(row);
  grid.SetCol(col);
  grid.SetCellForeColor(look.fore);
  grid.SetCellBackColor(look.back);
  grid.SetCellFontSize(look.size);
  grid.SetCellFontBold(look.bold);
  if (look.font) grid.SetCellFontName(look.font);
  grid.SetRow(keepRow);
  grid.SetCol(keepCol);
}

}  // namespace

// cellEdit_ and grid_ take each other's address. Members are built in the order of their
// declaration, not of this list, so the one declared first receives a pointer to an object that
// does not exist yet.
CFixedFieldDlg::CFixedFieldDlg(CRecordSession& session, QWidget* parent)
    : CDialogBase(kTemplate, parent),
      session_(session),
      cellEdit_(&grid_, CGridCellEdit::Style::SingleLine, this),
      grid_(&cellEdit_, this) {
  SetDialogSize(360, 262);
  characters_ = AddControl(kCharacterGrid, new CMSFlexGrid(this));
  description_ = AddControl(kDescription, new QLineEdit(this));
  RegisterControl(kPositionGrid, &grid_);
  RegisterControl(kCellEdit, &cellEdit_);
  auto* sink = AddControl(kEnterSink, new QPushButton(this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  auto* cancel = AddControl(kCancelButton, new QPushButton(this));
  PlaceControl(kCharacterGrid, 7, 7, 346, 16);
  PlaceControl(kDescription, 7, 27, 346, 12);
  PlaceControl(kPositionGrid, 7, 44, 346, 190);
  PlaceControl(platform::IDOK, 247, 241, 50, 14);
  PlaceControl(kCancelButton, 303, 241, 50, 14);

  // Enter never closes the dialog: the default button is hidden and does nothing.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  sink->setDefault(true);
  sink->hide();
  description_->setReadOnly(true);
  description_->setAlignment(Qt::AlignCenter);
  description_->setFrame(true);
  characters_->SetRows(1);
  characters_->SetFixedRows(0);
  characters_->SetFixedCols(0);
  characters_->SetScrollBars(CMSFlexGrid::kScrollNone);
  grid_.SetDialog(this);
  grid_.SetFixedRows(0);
  grid_.SetFixedCols(0);

  connect(cancel, &QPushButton::clicked, this, [this] { OnCancelButton(); });
  connect(&grid_, &CMSFlexGrid::Click, this, [this] { OnClickPositionGrid(); });
}

CFixedFieldDlg::~CFixedFieldDlg() = default;

void CFixedFieldDlg::SetData(const std::string& value, const std::string& tag, int totalLength) {
  value_ = value;
  tag_ = tag;
  // The least number of columns in the character grid, even when the positions yield fewer
  // characters.
  totalLength_ = totalLength;
}

int CFixedFieldDlg::DoModal() { return platform::GetPrompts().RunDialog(*this); }

void CFixedFieldDlg::OnInitDialog() {
  Control<QPushButton>(platform::IDOK)->setText(ui::ToQt(Msg(msg::kOk)));
  Control<QPushButton>(kCancelButton)->setText(ui::ToQt(Msg(msg::kCancel)));
  setWindowTitle(ui::ToQt(Msg(msg::kFixedFieldCaption) + " " + tag_));
  grid_.SetBackColor(kWhite);
  characters_->SetBackColor(kWhite);

  // Without a material code for the tag there is nothing to describe, and the line is hidden.
  const std::string code = session_.FixedCodes().CodeOf(tag_);
  if (code.empty()) {
    description_->hide();
  } else {
    description_->setText(ui::ToQt(Msg(msg::kMaterialType) + ":  " + code));
    description_->show();
  }

  // The model has to be loaded first: the row count, the values and the joined characters below
  // are all taken from it.
  model_.SetData(value_, positions_);
  FillPositionRows();
  ShowCharacters();
  selectedRow_ = 0;
  if (model_.Count() > 0) {
    grid_.SetRow(0);
    grid_.SetCol(CPositionGrid::kColValue);
    SetValueBack(0, kSelectedBack);
  }
}

void CFixedFieldDlg::FillPositionRows() {
  // Redrawing is off while the rows are built; a return added before the end would leave the grid
  // frozen.
  grid_.SetRedraw(false);
  grid_.SetCols(3);
  grid_.SetRows(model_.Count());
  grid_.SetColWidth(CPositionGrid::kColLabel, kLabelWidth);
  grid_.SetColWidth(CPositionGrid::kColGlyph, kGlyphWidth);
  grid_.SetColWidth(CPositionGrid::kColValue, kValueWidth);
  grid_.SetColAlignment(CPositionGrid::kColLabel, CMSFlexGrid::kAlignLeftTop);
  grid_.SetColAlignment(CPositionGrid::kColValue, CMSFlexGrid::kAlignLeftTop);
  for (int j = 0; j < model_.Count(); ++j) {
    const PositionDef& p = model_.Position(j);
    grid_.SetRowHeight(j, kRowHeight);
    grid_.SetTextMatrix(j, CPositionGrid::kColLabel, p.label);
    FormatCell(grid_, j, CPositionGrid::kColLabel, {kLabelFore, kLabelBack, 11, false, nullptr});
    const PositionGlyph glyph = GlyphOfPosition(p.kind);
    grid_.SetTextMatrix(j, CPositionGrid::kColGlyph, glyph.text);
    FormatCell(grid_, j, CPositionGrid::kColGlyph, {kBlack, kGlyphBack, 10, true, glyph.font});
  }
  ShowValues();
  grid_.SetRedraw(true);
}

void CFixedFieldDlg::ShowValues() {
  // The second bound keeps the loop inside the grid should it have fewer rows than the model has
  // positions.
  for (int j = 0; j < model_.Count() && j < grid_.Rows(); ++j)
    grid_.SetTextMatrix(j, CPositionGrid::kColValue, model_.ValueOf(j));
}

// ---- the character grid ----

void CFixedFieldDlg::FillCharacters(const std::string& characters) {
  // One column per character of the positions; a field without positions keeps one empty column.
  const int count = std::max(totalLength_, static_cast<int>(characters.size()));
  characters_->SetRedraw(false);
  characters_->SetCols(std::max(count, 1));
  for (int i = 0; i < characters_->Cols(); ++i) {
    characters_->SetColWidth(i, kCharacterWidth);
    characters_->SetColAlignment(i, CMSFlexGrid::kAlignLeftTop);
    const size_t at = static_cast<size_t>(i);
    // With totalLength_ 40 and 38 characters, columns 38 and 39 exist but stay empty.
    characters_->SetTextMatrix(0, i, at < characters.size() ? std::string(1, characters[at]) : std::string());
    const int keepCol = characters_->Col();
    // The font calls work on the current cell, so column i is made current and the earlier column
    // put back afterwards.
    characters_->SetCol(i);
    characters_->SetCellFontName("Arial Unicode MS");
    characters_->SetCellFontSize(8);
    characters_->SetCol(keepCol);
  }
  characters_->SetRedraw(true);
}

void CFixedFieldDlg::ShowCharacters() { FillCharacters(model_.Joined()); }

void CFixedFieldDlg::ShowCharactersWhileTyping(int row, const std::string& text) {
  FillCharacters(model_.JoinedWhileTyping(row, text));
}

void CFixedFieldDlg::MarkCharacters(int row) {
  // A row outside the model gives the empty range 0 to 0, so nothing is marked and earlier marks
  // are cleared.
  const bool valid = row >= 0 && row < model_.Count();
  const int start = valid ? model_.Position(row).start : 0;
  const int end = valid ? start + model_.Position(row).length : 0;
  for (int i = 0; i < characters_->Cols(); ++i) {
    // The end is exclusive: a position with start 7 and length 4 marks columns 7 to 10. Columns
    // outside the range are reset, which removes the marks of the previous row.
    const bool inside = i >= start && i < end;
    FormatCell(*characters_, 0, i,
               inside ? CellLook{kMarkedFore, kMarkedBack, 8, true, nullptr} : CellLook{kBlack, kWhite, 8, false, nullptr});
  }
}

void CFixedFieldDlg::SetValueBack(int row, std::uint32_t color) {
  // Ignoring rows outside the grid lets callers pass selectedRow_ unchecked, even when it is 0 and
  // the grid is empty.
  if (row < 0 || row >= grid_.Rows()) return;
  const int keepRow = grid_.Row(), keepCol = grid_.Col();
  grid_.SetRow(row);
  grid_.SetCol(CPositionGrid::kColValue);
  grid_.SetCellBackColor(color);
  grid_.SetRow(keepRow);
  grid_.SetCol(keepCol);
}

// ---- the cataloguer's actions ----

void CFixedFieldDlg::OnClickPositionGrid() {
  const int row = grid_.Row();
  if (row < 0 || row >= model_.Count()) return;
  MarkCharacters(row);
  // The kind is recognised by the glyph shown in the cell, so the code list's glyph has to stay
  // different from those of the other kinds.
  if (grid_.Col() == CPositionGrid::kColGlyph &&
      grid_.TextMatrix(row, CPositionGrid::kColGlyph) == GlyphOfPosition(grid_rows::kKindCodeList).text) {
    // The code-list glyph opens the code list at once.
    grid_.SetCol(CPositionGrid::kColValue);
    // Called directly, this skips the 200 ms wait of StartDeferredEdit. The value column was made
    // current first because an edit works on the current cell.
    grid_.OnDeferredEdit();
  }
  // White comes before the highlight: when the same row is clicked again, the opposite order would
  // wipe out its colour.
  SetValueBack(selectedRow_, kWhite);
  SetValueBack(row, kSelectedBack);
  selectedRow_ = row;
}

void CFixedFieldDlg::ChooseCode(int row) {
  if (row < 0 || row >= model_.Count()) return;
  const PositionDef& p = model_.Position(row);
  // Only the position's table name is put in upper case, so a linked database is found only if its
  // key is already upper case. The first match is taken.
  const std::string table = platform::UpperWin1252(p.table);
  const LinkedDatabase* linked = nullptr;
  for (const LinkedDatabase& l : session_.Settings().linked) {
    if (l.key == table) {
      linked = &l;
      break;
    }
  }
  if (!linked) {
    // A table that is not linked is reported by name, and the position keeps its value.
    platform::ShowMessage(Msg(msg::kCodeTableLabel) + " " + p.table + "\n" + Msg(msg::kCodeTableNotLinked),
                          platform::MB_OK);
    return;
  }
  // The second character of the format names the description field: a format "ab" gives 'b', and
  // one shorter than two characters gives '\0'.
  const char descField = p.format.size() >= 2 ? p.format[1] : '\0';
  // The picker's title is the same for every fixed-length tag.
  const std::vector<std::string> codes =
      PickCodes(SearchCodeList(p.key, linked->path + ".MST", descField), Msg(msg::kFixedFieldCaption) + " 008 " + p.label,
                p.options.find("multi:") != std::string::npos, this);
  // The cell is rewritten only when the model reports success, and from the model's value rather
  // than from the picked codes, so grid and model agree.
  if (model_.ApplyCodes(row, codes)) grid_.SetTextMatrix(row, CPositionGrid::kColValue, model_.ValueOf(row));
}

void CFixedFieldDlg::OnOK() {
  // Text still open in the cell editor has to be taken in before the result is read, or the last
  // edit would be missing from it.
  grid_.TakeOpenEdit();
  value_ = model_.Result();
  // The flag belongs to the session, so pressing OK in later dialogs adds no second entry while it
  // stays set.
  if (!session_.ChangeLogged()) {
    session_.QueueChangeLogEntry("Updated");
    session_.SetChangeLogged(true);
  }
  EndDialog(platform::IDOK);
}

// Cancel, Esc and the close box: the value stays as it was given, and so does the record's
// modified flag, so that earlier edits of the record still ask to be saved.
void CFixedFieldDlg::OnCancelButton() { OnCancel(); }

void CFixedFieldDlg::OnCancel() { EndDialog(platform::IDCANCEL); }
