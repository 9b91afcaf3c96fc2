#pragma once
// The points where the record view hands work to parts of the record editor and of other
// subsystems that plug into it. Each is empty until its owner installs it; what the view does
// without it is stated with each.
//
// The definition editors live in a subsystem that depends on the editor, so the view reaches
// them only through these hooks. The others are filled by the record editor's own parts for the
// leader panel and indicator lists, the glyph actions of the grid, automatic punctuation.
#include <functional>
#include <string>

class CMarcFieldGrid;
class CQuorvelView;

struct RecordViewHooks {
  // The field definition editor on the view's table (the menu command and the opening of a
  // catalogue without fdt21.mst); returns platform::IDOK or IDCANCEL. Absent: the view tells the
  // cataloguer that the editor is not available and stays empty.
  std::function<int(CQuorvelView&)> editFieldDefinitions;

  // Refills the leader panel for the working record and enables or disables it. Absent: the
  // panel is left as it is.
  std::function<void(CQuorvelView&)> showLeader;

  // Refreshes the indicator lists for the clicked grid row (a field or subfield row). Absent:
  // the lists are left as they are.
  std::function<void(CQuorvelView&, int row)> refreshIndicators;

  // The glyph actions of the grid other than the expansion: "?" (manual page), "%" (repeat),
  // "=" (index-term lookup) and "<" (code list), for the grid's current row and column. Returns
  // false when the action ended without doing anything, so that the previous row stays as it
  // was. Absent: a click on those glyphs does nothing more than select the row.
  std::function<bool(CQuorvelView&, char glyph)> glyphAction;

  // Loads the punctuation rules of the DOTS= database into the field grid. Absent: no rules.
  std::function<void(CQuorvelView&, const std::string& path)> loadPunctuation;

  // Automatic punctuation of a committed or deleted subfield: the subfield on grid row `row`
  // (occurrence `occurrence` of its code) of the field `tag` whose text is fieldText; the
  // committed text when result is given, else the grid row itself. Absent: no punctuation.
  std::function<void(CMarcFieldGrid&, const std::string& tag, const std::string& fieldText, int row,
                     int occurrence, std::string* result)>
      applyPunctuation;

  // The record viewer on the working record's tagged text (database code page). Absent: the
  // view says that the viewer is not available.
  std::function<void(CQuorvelView&, const std::string& taggedText)> viewFullRecord;

  // The launchers of the other dialogs, each run modally on the view. Absent: the view says
  // that the dialog is not available.
  std::function<void(CQuorvelView&)> editWorksheets;
  std::function<void(CQuorvelView&)> editPrintFormats;
  std::function<void(CQuorvelView&)> importMarc;
  std::function<void(CQuorvelView&)> exportMarc;
  std::function<void(CQuorvelView&)> z3950;
  std::function<void(CQuorvelView&)> dropDatabase;
};

// The process-wide hooks.
RecordViewHooks& ViewHooks();
