// The glyph actions that fill a subfield from a linked database: the index-term lookup ("=") and
// the code list ("<").
#include "db/code_list_search.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/codigos_dlg.h"
#include "editor/glyph_actions.h"
#include "editor/glyph_support.h"
#include "editor/marc_field_grid.h"
#include "editor/record_session.h"
#include "editor/tab_groups.h"
#include "editor/term_lookup_dlg.h"
#include "editor/view_hooks.h"
#include "platform/codepage.h"
#include "platform/prompts.h"

namespace glyph_actions {

namespace {

using namespace grid_rows;
using namespace glyph_support;

// The subfield definition a "=" or "<" on grid row r acts on, with its field row and the path of
// the linked database its table names.
struct ChoiceSource {
  int fieldRow = 0;
  std::string tag;
  const SubfieldDef* subfield = nullptr;
  std::string path;
};

enum class SourceState { Found, NoDefinition, NotLinked };

SourceState FindSource(CRecordSession& session, CMarcFieldGrid& grid, int r, ChoiceSource& source) {
  const bool subfieldRow = IsSubfieldRow(grid, r);
  source.fieldRow = subfieldRow ? OwningFieldRow(grid, r) : r;
  const RowTable& rows = session.Rows();
  if (source.fieldRow < 1 || source.fieldRow > static_cast<int>(rows.size())) return SourceState::NoDefinition;
  source.tag = rows[static_cast<size_t>(source.fieldRow - 1)].tag;
  const FieldDef* d = session.Dictionary().FirstOf(source.tag);
  if (!d) return SourceState::NoDefinition;
  if (subfieldRow) {
    const std::string rowTag = grid.TextMatrix(r, kColTag);
    source.subfield = rowTag.empty() ? nullptr : FindSubfield(*d, rowTag.back());
  } else if (d->subfieldCount > 0) {
    // A field without subfields: its own first subfield definition.
    source.subfield = &d->subfields[0];
  }
  if (!source.subfield) return SourceState::NoDefinition;
  const std::string table = platform::UpperWin1252(source.subfield->table);
  for (const LinkedDatabase& linked : session.Settings().linked) {
    if (linked.key == table) {
      source.path = linked.path;
      return SourceState::Found;
    }
  }
  platform::ShowMessage(Msg(msg::kTableNotLinked), platform::MB_OK);
  return SourceState::NotLinked;
}

bool HasOption(const SubfieldDef& s, const char* option) { return s.options.find(option) != std::string::npos; }

// Punctuates the filled subfield rows of the field on grid row f in the grid only.
void PunctuateShownSubfields(CRecordSession& session, CMarcFieldGrid& grid, int f, const std::string& tag) {
  if (session.Settings().dotsPath.empty() || !ViewHooks().applyPunctuation) return;
  const std::string fieldText = grid.TextMatrix(f, kColContent);
  for (int row = f + 1; row < grid.Rows() && IsSubfieldRow(grid, row); ++row) {
    if (grid.TextMatrix(row, kColContent).empty()) continue;
    ViewHooks().applyPunctuation(grid, tag, fieldText, row, SubfieldOccurrence(grid, row), nullptr);
  }
}

}  // namespace

bool LookUpIndexTerm(CRecordSession& session, CMarcFieldGrid& grid, int r) {
  ChoiceSource source;
  switch (FindSource(session, grid, r, source)) {
    case SourceState::NoDefinition: return true;
    case SourceState::NotLinked: return false;
    case SourceState::Found: break;
  }
  std::string result;
  {
    CTermLookupDlg dialog(&grid);
    dialog.SetSource(source.path + ".MST", source.subfield->format, source.subfield->key);
    if (dialog.DoModal() != platform::IDOK) return true;
    result = dialog.GetResult();
  }
  if (result.empty()) return true;

  const int f = source.fieldRow;
  const bool subfieldRow = IsSubfieldRow(grid, r);
  RowTable& rows = session.Rows();
  EraseSubfieldEntries(rows, f - 1);
  rows[static_cast<size_t>(f - 1)].content = result;
  session.ReplaceField(tab_groups::TagNumber(source.tag), EntryOccurrence(rows, f - 1), result);
  if (subfieldRow) session.ExpandSubfieldRows(f);
  emit grid.RepaintRequested(f - 1);
  // The rows show the punctuated values; the record keeps the text as looked up.
  PunctuateShownSubfields(session, grid, f, source.tag);
  grid.SetRow(f);
  grid.SetCol(kColContent);
  emit grid.ClickActionRequested();
  return true;
}

bool ChooseFromCodeList(CRecordSession& session, CMarcFieldGrid& grid, int r) {
  ChoiceSource source;
  switch (FindSource(session, grid, r, source)) {
    case SourceState::NoDefinition: return true;
    case SourceState::NotLinked: return false;
    case SourceState::Found: break;
  }
  const SubfieldDef& s = *source.subfield;
  const char descField = s.format.size() >= 2 ? s.format[1] : '\0';
  const std::vector<std::string> codes =
      PickCodes(SearchCodeList(s.key, source.path + ".MST", descField), s.name, HasOption(s, "multi:"), &grid);
  if (codes.empty()) return true;

  RowTable& rows = session.Rows();
  if (r > static_cast<int>(rows.size())) return true;
  const CodeListContent content = ContentFromCodes(s.options, s.length, rows[static_cast<size_t>(r - 1)].content, codes,
                                                   CMarcFieldGrid::DelimiterChar());
  GridRowRoles& roles = session.Roles();
  if (content.asOccurrences) {
    // The grid's commit turns the pieces into occurrences and writes the field.
    grid.SetRow(r);
    grid.CommitEdit(content.text);
    session.MarkModified();
    roles.current = grid.Row();
    return true;
  }
  session.MarkModified();
  const int f = source.fieldRow;
  grid.SetTextMatrix(r, kColContent, content.text);
  rows[static_cast<size_t>(r - 1)].content = content.text;
  if (IsSubfieldRow(grid, r)) {
    // The field's text rebuilt by the grid's own rule: its indicators, if any, lead.
    grid.RebuildFieldValue(f, r, content.text);
    EraseSubfieldEntries(rows, f - 1);
    session.ReplaceField(tab_groups::TagNumber(source.tag), EntryOccurrence(rows, f - 1), rows[static_cast<size_t>(f - 1)].content);
    session.ExpandSubfieldRows(f);
  } else {
    session.ReplaceField(tab_groups::TagNumber(source.tag), EntryOccurrence(rows, r - 1), content.text);
  }
  emit grid.RepaintRequested(f - 1);
  roles.current = grid.Row();
  if (roles.highlighted >= 1 && roles.highlighted < grid.Rows()) SetRowHighlight(grid, roles.highlighted, true);
  return true;
}

}  // namespace glyph_actions
