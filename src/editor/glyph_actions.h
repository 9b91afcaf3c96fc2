#pragma once
// The glyph actions of the field grid other than the expansion, run by the grid-click action on
// the grid's current row and column (the view's glyphAction hook):
// - "?" (column 0 of a field row): the field's page of the cataloguing manual, the manual
//   reference of its definition under the MANUAL= base;
// - "%" (column 2): on a field row a new occurrence of the field after the clicked one, from the
//   field's default content with blank indicators; on a subfield row an empty row for one more
//   occurrence of the subfield;
// - "=" (column 1, a lookup subfield): the field filled from an index-term lookup of the linked
//   database the subfield names, then punctuated;
// - "<" (column 1, a code-list subfield): codes chosen from the subfield's code list, with the
//   options "multi:" (several codes), "add:" (appended to the content, cut to the subfield's
//   length), "repeat:" (one occurrence each), "<>:" and "//:" (marks around each code).
// On a field row, "=" and "<" act on the field's own first subfield definition.
#include <optional>
#include <string>
#include <vector>

class CMarcFieldGrid;
class CRecordSession;
struct FieldDef;
struct RecordViewHooks;

namespace glyph_actions {

// The document a manual reference opens: the base followed by the reference cut before its
// first "#". nullopt when there is nothing to open: an empty reference or base, or a reference
// that is absolute, holds "..", or names a drive or a scheme. Under an http or https base the
// reference's backslashes become slashes.
std::optional<std::string> ManualPageTarget(const std::string& base, const std::string& reference);

// What a choice of codes from a code list makes of a row's content.
struct CodeListContent {
  std::string text;
  bool asOccurrences = false;  // "repeat:": the text is committed, each piece one occurrence
};
CodeListContent ContentFromCodes(const std::string& options, int length, const std::string& current,
                                 const std::vector<std::string>& codes, char delimiter);

// The text of the new occurrence a repeat adds: the default content, its indicators blank when
// the field has first-indicator values.
std::string RepeatedFieldText(const FieldDef& def, const std::string& defaultContent);

// Runs the action of the glyph on the grid's current row; false when it ended without acting
// (a table that names no linked database), so that the previous row stays as it was.
bool Run(CRecordSession& session, CMarcFieldGrid& grid, char glyph);

// The lookup ("=") and code-list ("<") actions on grid row r.
bool LookUpIndexTerm(CRecordSession& session, CMarcFieldGrid& grid, int r);
bool ChooseFromCodeList(CRecordSession& session, CMarcFieldGrid& grid, int r);

}  // namespace glyph_actions

// Installs the view's glyphAction hook.
void InstallGlyphActions(RecordViewHooks& hooks);
