// The glyph actions: their dispatch, the manual page and the repeat of a field or a subfield.
#include "editor/glyph_actions.h"

#include <algorithm>

#include "app/help_page.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/glyph_support.h"
#include "editor/marc_field_grid.h"
#include "editor/record_form.h"
#include "editor/record_session.h"
#include "editor/sorted_combo.h"
#include "editor/tab_groups.h"
#include "editor/view_hooks.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

namespace glyph_actions {

namespace {

using namespace grid_rows;
using namespace glyph_support;

bool IsWebBase(const std::string& base) {
  // Lowercasing makes the test ignore case, and rfind from position 0 can match only at the very
  // start.
  const std::string lower = platform::LowerWin1252(base);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

void OpenManualPage(CRecordSession& session, CMarcFieldGrid& grid, int r) {
  const FieldDef* d = session.Dictionary().FirstOf(grid.TextMatrix(r, kColTag));
  // A tag without a definition passes an empty reference, which yields nullopt and so ends in the
  // message below.
  const std::optional<std::string> target =
      ManualPageTarget(session.Settings().manualBase, d ? d->manualRef : std::string());
  if (!target) {
    platform::ShowMessage(Msg(msg::kNoManualPage), platform::MB_OK);
    return;
  }
  app::OpenHelpPage(*target);
}

// The field rows showing the occurrences of a tag hold only indicators (or less).
bool HasShortOccurrence(CMarcFieldGrid& grid, const std::string& tag, int occurrences) {
  // The scan ends after as many rows as the record has occurrences, so a field with none stored is
  // never short, even though the grid may show an empty row for it.
  int seen = 0;
  for (int row = 1; row < grid.Rows() && seen < occurrences; ++row) {
    if (!IsFieldRow(grid, row) || grid.TextMatrix(row, kColTag) != tag) continue;
    ++seen;
    if (grid.TextMatrix(row, kColContent).size() <= 2) return true;
  }
  return false;
}

// Leaves everything as it is when the grid is not inside a record form, and skips a list that has
// no entries.
void SelectFirstIndicators(CMarcFieldGrid& grid) {
  CRecordForm* form = FormOf(&grid);
  if (!form) return;
  for (CSortedCombo* list : {form->Indicator1(), form->Indicator2()}) {
    if (list->GetCount() > 0) list->SetCurSel(0);
  }
}

// Moves the grid's row and both roles together, so they agree on one row; a row outside the grid
// changes none of them.
void ShowCurrent(CRecordSession& session, CMarcFieldGrid& grid, int row) {
  GridRowRoles& roles = session.Roles();
  if (row < 1 || row >= grid.Rows()) return;
  grid.SetRow(row);
  roles.highlighted = roles.current = row;
  SetRowHighlight(grid, row, true);
}

// Settles an open expansion first, because that renumbers the rows, then looks for an occurrence
// still waiting for content, and only then inserts the default text and rebuilds. Every path
// returns true, including those that insert nothing.
bool RepeatField(CRecordSession& session, CMarcFieldGrid& grid, int r) {
  GridRowRoles& roles = session.Roles();
  if (roles.expansionActive) {
    // The clicked field is expanded in place of the one that was.
    const int e = roles.expandedRow;
    const int count = roles.expandedCount;
    session.BuildRows();
    int paintFrom = r - 1;
    if (e < r) {
      // Dropping the old expansion moves the rows below it up by its size. With e = 3, count = 4
      // and r = 10, the clicked field is now row 6, and painting starts from 2, where the old
      // expansion stood.
      r -= count;
      paintFrom = e - 1;
    }
    session.ExpandSubfieldRows(r);
    emit grid.RepaintRequested(paintFrom);
    roles.highlighted = r + 1;
  }
  const std::string tag = grid.TextMatrix(r, kColTag);
  const int tagNumber = tab_groups::TagNumber(tag);
  const int n = std::max(0, session.Database().GetOccurrenceCount(tagNumber));
  // An occurrence that holds no more than its indicators is filled before another is added.
  if (HasShortOccurrence(grid, tag, n)) {
    roles.highlighted = r;
    return true;
  }
  int o = 1;
  // The clicked occurrence's number comes from the rows of the same tag directly above it. With
  // the tag on rows 4, 5 and 6 and r = 5, o is 2 and the new text is requested as occurrence 3.
  for (int row = r - 1; row >= 1 && grid.TextMatrix(row, kColTag) == tag; --row) ++o;

  const int index = session.Dictionary().FirstIndexOf(tag);
  // Without a definition there is no default content to build, so nothing is inserted.
  if (index < 0) return true;
  const FieldDef& d = session.Dictionary().Entries()[static_cast<size_t>(index)];
  const std::string text = RepeatedFieldText(d, session.BuildDefaultFieldContent(index).text);
  session.InsertFieldOccurrence(tagNumber, text, o + 1);

  SelectFirstIndicators(grid);
  roles.expansionActive = false;
  session.BuildRows();
  emit grid.RepaintRequested(r - 1);
  // The new occurrence follows the clicked one; a field that had none shows it in the empty row.
  int first = 1;
  while (first < grid.Rows() && grid.TextMatrix(first, kColTag) != tag) ++first;
  const int count = session.Database().GetOccurrenceCount(tagNumber);
  // min covers a field that had no occurrence: o is still 1, and with a count of 1 the row is
  // first itself. With two occurrences before and o = 2, the count is 3 and the row is first + 2.
  ShowCurrent(session, grid, first + std::min(o + 1, count) - 1);
  return true;
}

// Adds a blank row to the row table alone; the record is not written here.
bool RepeatSubfield(CRecordSession& session, CMarcFieldGrid& grid, int r) {
  GridRowRoles& roles = session.Roles();
  const int f = OwningFieldRow(grid, r);
  const std::string rowTag = grid.TextMatrix(r, kColTag);
  for (int row = f + 1; row < grid.Rows() && IsSubfieldRow(grid, row); ++row) {
    // An empty row of that code is there to be filled already.
    if (grid.TextMatrix(row, kColContent).empty() && grid.TextMatrix(row, kColTag) == rowTag) return true;
  }
  const int clicked = roles.clicked > 0 ? roles.clicked : r;
  RowTable& rows = session.Rows();
  if (clicked < 1 || clicked > static_cast<int>(rows.size())) return true;
  // Copied by value, because the insert below may move the table's storage.
  GridRowInfo copy = rows[static_cast<size_t>(clicked - 1)];
  copy.content.clear();
  // Grid rows count from 1 and the table from 0, so this is the place just after the clicked row:
  // clicked = 5 copies rows[4] and inserts at index 5, shown as grid row 6.
  rows.insert(rows.begin() + clicked, copy);
  // The new row belongs to the expansion: a rebuild drops it with the others.
  ++roles.expandedCount;
  roles.highlighted = clicked + 1;
  emit grid.RepaintRequested(f);
  ShowCurrent(session, grid, clicked + 1);
  return true;
}

}  // namespace

std::optional<std::string> ManualPageTarget(const std::string& base, const std::string& reference) {
  // Without a "#", find returns npos and substr keeps the whole reference.
  const std::string ref = reference.substr(0, reference.find('#'));
  if (ref.empty() || base.empty()) return std::nullopt;
  // Only a page under the base: nothing absolute, no way up, no drive and no other scheme.
  if (ref[0] == '\\' || ref[0] == '/' || ref.find("..") != std::string::npos || ref.find(':') != std::string::npos)
    return std::nullopt;
  // The two texts are joined without a separator, so the base must bring its own. The reference
  // "a\b.htm" stays as it is here and becomes "a/b.htm" under a web base.
  if (!IsWebBase(base)) return base + ref;
  std::string page = ref;
  std::replace(page.begin(), page.end(), '\\', '/');
  return base + page;
}

CodeListContent ContentFromCodes(const std::string& options, int length, const std::string& current,
                                 const std::vector<std::string>& codes, char delimiter) {
  std::string open, close;
  if (options.find("<>:") != std::string::npos) {
    open = "<";
    close = ">";
  } else if (options.find("//:") != std::string::npos) {
    open = close = "/";
  }
  CodeListContent content;
  // Tested before "repeat:", so with both options the codes are appended and asOccurrences stays
  // false.
  if (options.find("add:") != std::string::npos) {
    content.text = current;
    for (const std::string& code : codes) content.text += open + code + close;
    // Content "ab" with codes "c" and "d" and length 3 becomes "abc"; a length of 0 or less sets
    // no limit.
    if (length > 0 && content.text.size() > static_cast<size_t>(length)) content.text.resize(static_cast<size_t>(length));
    return content;
  }
  const bool repeat = options.find("repeat:") != std::string::npos;
  for (size_t i = 0; i < codes.size(); ++i) {
    // The delimiter goes between codes, not before the first: with "//:" and "$" as delimiter, "a"
    // and "b" give "/a/$/b/".
    if (repeat && i > 0) content.text += delimiter;
    content.text += open + codes[i] + close;
  }
  content.asOccurrences = repeat;
  return content;
}

std::string RepeatedFieldText(const FieldDef& def, const std::string& defaultContent) {
  const bool indicators = def.indicator1Count > 0 && def.indicator1[0].value != "?";
  if (!indicators) return defaultContent;
  // The indicators are what stands before the first subfield, at most two characters.
  const size_t lead = std::min<size_t>(2, std::min(defaultContent.find('^'), defaultContent.size()));
  return "##" + defaultContent.substr(lead);
}

bool Run(CRecordSession& session, CMarcFieldGrid& grid, char glyph) {
  const int r = grid.Row();
  const int c = grid.Col();
  // True here means handled with nothing to do, as it does for a glyph clicked outside its own
  // column.
  if (r < 1 || r >= grid.Rows() || session.Deleted()) return true;
  const bool fieldRow = IsFieldRow(grid, r);
  switch (glyph) {
    case '?':
      if (c == kColManual && fieldRow) OpenManualPage(session, grid, r);
      return true;
    case '%':
      if (c != kColRepeat) return true;
      return fieldRow ? RepeatField(session, grid, r) : RepeatSubfield(session, grid, r);
    case '=': return c == kColGlyph ? LookUpIndexTerm(session, grid, r) : true;
    case '<': return c == kColGlyph ? ChooseFromCodeList(session, grid, r) : true;
    default: return true;
  }
}

}  // namespace glyph_actions

void InstallGlyphActions(RecordViewHooks& hooks) { hooks.glyphAction = glyph_actions::Run; }
