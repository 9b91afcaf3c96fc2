// The record view's grid-click action, the validation of the field being left, and the expansion
// of a field row into one row per subfield.
#include "db/codepage_conversion.h"
#include "db/definition_loaders.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/view_hooks.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

namespace {

using namespace grid_rows;

// Handles a click in the record grid, from checking the field being left to opening or closing a
// field's subfield rows. OnClickWorksheetGrid validates first, then moves the highlight, then acts
// on the clicked glyph. Expanding rebuilds rows_, inserts the subfield entries behind their field
// and repaints. Grid row 0 is the header, so grid row r is rows_[r - 1]. The handlers share
// currentRow_, highlightedRow_, previousRow_ and expandedRow_, which must follow each rebuild
// because rows shift.
const FieldDef* FirstDefinition(const CFieldDictionary& dictionary, const std::string& tag) {
  for (const FieldDef& d : dictionary.Entries()) {
    if (d.tag == tag) return &d;
  }
  return nullptr;
}

// The values of the subfield `code` in a field text, in order of occurrence.
std::vector<std::string> SubfieldValues(const std::string& text, char code) {
  std::vector<std::string> values;
  for (size_t p = text.find('^'); p != std::string::npos; p = text.find('^', p + 1)) {
    if (p + 1 >= text.size() || text[p + 1] != code) continue;
    size_t end = text.find('^', p + 2);
    // For code 'a', "^aOne^bTwo^aThree" gives "One" and "Three". A code at the very end of the
    // text gives an empty value, since substr accepts a start equal to the size.
    values.push_back(text.substr(p + 2, end == std::string::npos ? std::string::npos : end - p - 2));
  }
  return values;
}

}  // namespace

// Compares previousRow_, the row left, with the grid's present row, and runs the worksheet's
// validation format for the field left. It reports a message but returns nothing, so the move goes
// on whatever the outcome.
void CQuorvelView::ValidateLeftRow() {
  CMSFlexGrid& g = Grid();
  const int cur = g.Row();
  const int p = previousRow_;
  if (g.Rows() < 3 || p <= 0 || p >= g.Rows() || p == cur) return;
  if (IsSubfieldRow(g, p) && IsSubfieldRow(g, cur)) return;
  const int f = IsFieldRow(g, p) ? p : OwningFieldRow(g, p);
  if (f < 1 || f > static_cast<int>(rows_.size())) return;
  // Steps between the expanded field and its own subfield rows stay inside one field, so they are
  // not validated.
  if (expansionActive_) {
    if (f != expandedRow_ && f != p) return;
    if (p == expandedRow_ && IsSubfieldRow(g, cur)) return;
    if (cur == expandedRow_ && IsSubfieldRow(g, p)) return;
  }
  const std::string& tag = rows_[static_cast<size_t>(f - 1)].tag;
  const WorksheetEntry* line = nullptr;
  for (const WorksheetEntry& w : worksheetLines_) {
    if (w.tagKey == tag) {
      line = &w;
      break;
    }
  }
  if (!line) return;
  // The line is Windows text; formats run in the database code page.
  std::string rule = ConvertWindowsToDb(line->validation);
  // A rule may name a stored format instead of holding one; its text then replaces the name. A
  // name that is not found leaves an empty format.
  if (std::optional<std::string> name = StoredFormatReference(rule)) {
    int mfn = FindStoredFormat(storedFormats_, *name);
    rule = mfn > 0 ? ReadStoredFormat(mfn, pftPath_) : std::string();
  }
  std::string output;
  const int result = db_.EvalFormat(rule, output);
  // A format's own output is database text; an error comes as a message text already.
  if (result != 0) platform::ShowMessage(result > 0 ? ConvertDbToWindows(output) : output, platform::MB_OK);
}

void CQuorvelView::OnClickWorksheetGrid() {
  if (validateOnLeave_) ValidateLeftRow();
  if (deleted_) return;
  CMSFlexGrid& g = Grid();
  int r = g.Row();
  const int c = g.Col();
  if (r == 0) {
    form_->Indicator1()->setEnabled(false);
    form_->Indicator2()->setEnabled(false);
    return;
  }
  // Read before any styling below changes the bold state: a click on a subfield row that is
  // already bold leaves the group as it is.
  const bool keepBold = IsSubfieldRow(g, r) && CellBold(g, r, kColName) && highlightedRow_ != expandedRow_;
  clickedRow_ = r;
  // The rows may have been rebuilt shorter since the last click, so the old highlight is brought
  // back inside the grid.
  if (highlightedRow_ >= g.Rows()) highlightedRow_ = g.Rows() - 1;
  const int h = highlightedRow_;
  if (currentRow_ > 0) {
    if (r != h) {
      SetRowHighlight(g, h, false);
      if (IsFieldRow(g, h)) SetCellBold(g, h, kColName, false);
    }
    const int e = expandedRow_;
    if (expansionActive_ && IsFieldRow(g, r) && r != e) {
      // The expanded row can lie beyond the end of a rebuilt grid; the clicked row is then styled
      // instead.
      SetCellBold(g, e < g.Rows() ? e : r, kColName, false);
      for (int s = e + 1; s < g.Rows() && !IsFieldRow(g, s); ++s) {
        if (s != r) SetCellBold(g, s, kColName, false);
      }
    } else if (expansionActive_ && !keepBold && (r == e || IsSubfieldRow(g, r))) {
      SetCellBold(g, e, kColName, true);
      for (int s = e + 1; s < g.Rows() && IsSubfieldRow(g, s); ++s) SetCellBold(g, s, kColName, true);
    }
    g.SetCol(c);
  }
  currentRow_ = highlightedRow_ = r;
  SetRowHighlight(g, r, true);

  const FieldDef* d = FirstDefinition(dictionary_, g.TextMatrix(r, kColTag));
  form_->HelpLine()->SetTextMatrix(0, 0, d ? d->help : std::string());
  SetContentLength(static_cast<int>(g.TextMatrix(r, kColContent).size()));
  if (ViewHooks().refreshIndicators) ViewHooks().refreshIndicators(*this, r);

  bool acted = true;
  const std::string cell = c <= kColRepeat ? g.TextMatrix(r, c) : std::string();
  if (!cell.empty()) {
    const char glyph = cell[0];
    if (cell == kExpandGlyph && c == kColGlyph && IsFieldRow(g, r)) {
      ExpandOrCollapse(r);
    } else if (glyph == '?' || glyph == '%' || glyph == '=' || glyph == '<') {
      if (ViewHooks().glyphAction) acted = ViewHooks().glyphAction(*this, glyph);
    }
  }
  // Uses currentRow_ rather than r, because an expansion moves the selection. If the glyph hook
  // returns false, previousRow_ keeps the earlier row and the next click validates against that
  // one.
  if (acted) previousRow_ = currentRow_;
}

void CQuorvelView::ExpandOrCollapse(int r) {
  CMSFlexGrid& g = Grid();
  // Keeps BuildRows from running the worksheet's start procedure again while only the display
  // changes.
  tabChange_ = true;
  if (expansionActive_ && r == expandedRow_) {
    expansionActive_ = false;
    BuildRows();
    PaintRows(r - 1, 0);
    highlightedRow_ = r;
    SetRowHighlight(g, r, true);
    tabChange_ = false;
    return;
  }
  int n = 0;
  int paintFrom = r - 1;
  if (expansionActive_) {
    const int e = expandedRow_;
    BuildRows();
    // Removing an expansion above the clicked field moves that field up. With row 3 expanded into
    // 4 subfield rows, clicked row 9 becomes row 5 and painting starts at index 2. This must
    // precede ExpandSubfieldRows, which overwrites expandedCount_.
    if (e < r) {
      r -= expandedCount_;
      paintFrom = e - 1;
    }
    n = ExpandSubfieldRows(r);
  } else {
    expansionActive_ = true;
    n = ExpandSubfieldRows(r);
  }
  PaintRows(paintFrom, 0);
  const int t = g.TopRow();
  const int k = currentRow_;
  // Scrolls down by the number of new rows when they would reach too far below the top row and
  // enough rows follow. With n = 6, t = 1, k = 10 and 30 rows, 15 >= 14 and 29 >= 21, so the top
  // row becomes 7.
  if (n - t + k >= 14 && g.Rows() - t >= n + 15) g.SetTopRow(t + n);
  if (highlightedRow_ < g.Rows()) SetRowHighlight(g, highlightedRow_, false);
  g.SetRow(r + 1);
  currentRow_ = highlightedRow_ = r + 1;
  SetRowHighlight(g, r + 1, true);
  SetContentLength(static_cast<int>(g.TextMatrix(r + 1, kColContent).size()));
  tabChange_ = false;
}

int CQuorvelView::ExpandSubfieldRows(int f) {
  if (f < 1 || f > static_cast<int>(rows_.size())) return 0;
  // A copy, not a reference: the insertion into rows_ below may reallocate it, and the content is
  // still needed afterwards.
  const GridRowInfo field = rows_[static_cast<size_t>(f - 1)];
  const FieldDef* def = FirstDefinition(dictionary_, field.tag);
  expandedRow_ = f;
  // The entries of each defined code, in definition order, with its values.
  struct CodeEntries {
    char code;
    std::vector<GridRowInfo> entries;
    size_t placed = 0;
  };
  std::vector<CodeEntries> codes;
  int total = 0;
  if (def) {
    for (int i = 0; i < def->subfieldCount && i < kSubfieldSlots; ++i) {
      const SubfieldDef& s = def->subfields[static_cast<size_t>(i)];
      if (s.code.empty()) continue;
      std::vector<std::string> values = SubfieldValues(field.content, s.code[0]);
      // A defined code missing from the field still gets one row, with empty content.
      if (values.empty()) values.emplace_back();
      CodeEntries ce{s.code[0], {}, 0};
      for (const std::string& v : values) {
        GridRowInfo e;
        e.fieldRow = 0;
        e.hasSubfields = 0;
        e.repeatable = s.repeatable != 0 ? 1 : 0;
        e.glyphKind = s.kind;
        e.tag = std::string("   $") + s.code[0];
        e.name = "    " + s.name;
        e.content = v;
        ce.entries.push_back(std::move(e));
      }
      total += static_cast<int>(ce.entries.size());
      codes.push_back(std::move(ce));
    }
  }
  expandedCount_ = total;

  std::vector<GridRowInfo> ordered;
  ordered.reserve(static_cast<size_t>(total));
  if (field.content.empty() || field.content == "##") {
    for (CodeEntries& ce : codes)
      for (GridRowInfo& e : ce.entries) ordered.push_back(e);
  } else {
    // Content order first, then the codes that do not occur, in definition order.
    const std::string& text = field.content;
    // With codes a, b, c defined, "##^bX^aY^bZ" gives rows b X, a Y, b Z, then an empty c. The
    // placed counter pairs repeated codes with their values in turn; a code without a definition
    // gets no row.
    for (size_t p = text.find('^'); p != std::string::npos; p = text.find('^', p + 1)) {
      if (p + 1 >= text.size()) break;
      for (CodeEntries& ce : codes) {
        if (ce.code == text[p + 1] && ce.placed < ce.entries.size()) {
          ordered.push_back(ce.entries[ce.placed++]);
          break;
        }
      }
    }
    for (CodeEntries& ce : codes)
      for (; ce.placed < ce.entries.size(); ++ce.placed) ordered.push_back(ce.entries[ce.placed]);
  }
  // The field sits at index f - 1, so inserting at f puts its subfields directly after it.
  rows_.insert(rows_.begin() + f, ordered.begin(), ordered.end());
  Grid().SetTextMatrix(f, kColContent, field.content);
  return total;
}
