#pragma once
// The points where the record editor hands work to parts of the record editor and of other
// subsystems that plug into it. Each is empty until its owner installs it; what the view does
// without it is stated with each.
//
// The dialogs of other subsystems take the record session and the widget to parent their
// dialog on; the editor's own parts that fill the form's panels take the form too.
#include <functional>
#include <string>

class CMarcFieldGrid;
class CRecordForm;
class CRecordSession;
class QWidget;

struct RecordViewHooks {
  // The field definition editor on the session's table (the menu command and the opening of a
  // catalogue without fdt21.mst); returns platform::IDOK or IDCANCEL. Absent: the cataloguer is
  // told that the editor is not available and the window stays empty.
  std::function<int(CRecordSession&, QWidget* parent)> editFieldDefinitions;

  // Refills the leader panel of the form for the working record and enables or disables it.
  // Absent: the panel is left as it is.
  std::function<void(CRecordSession&, CRecordForm&)> showLeader;

  // Refreshes the indicator lists of the form for the clicked grid row (a field or subfield
  // row). Absent: the lists are left as they are.
  std::function<void(CRecordSession&, CRecordForm&, int row)> refreshIndicators;

  // The glyph actions of the grid other than the expansion: "?" (manual page), "%" (repeat),
  // "=" (index-term lookup) and "<" (code list), for the grid's current row and column. Returns
  // false when the action ended without doing anything, so that the previous row stays as it
  // was. Absent: a click on those glyphs does nothing more than select the row.
  std::function<bool(CRecordSession&, CMarcFieldGrid&, char glyph)> glyphAction;

  // Loads the punctuation rules of the DOTS= database into the field grid. Absent: no rules.
  std::function<void(CMarcFieldGrid&, const std::string& path)> loadPunctuation;

  // Automatic punctuation of a committed or deleted subfield: the subfield on grid row `row`
  // (occurrence `occurrence` of its code) of the field `tag` whose text is fieldText; the
  // committed text when result is given, else the grid row itself. Absent: no punctuation.
  std::function<void(CMarcFieldGrid&, const std::string& tag, const std::string& fieldText, int row,
                     int occurrence, std::string* result)>
      applyPunctuation;

  // The record viewer on the working record's tagged text (database code page). Absent: the
  // view says that the viewer is not available.
  std::function<void(CRecordSession&, QWidget* parent, const std::string& taggedText)> viewFullRecord;

  // The launchers of the other dialogs, each run modally. Absent: the view says that the dialog
  // is not available.
  std::function<void(CRecordSession&, QWidget* parent)> editWorksheets;
  std::function<void(CRecordSession&, QWidget* parent)> editPrintFormats;
  std::function<void(CRecordSession&, QWidget* parent)> importMarc;
  std::function<void(CRecordSession&, QWidget* parent)> exportMarc;
  std::function<void(CRecordSession&, QWidget* parent)> z3950;
  std::function<void(CRecordSession&, QWidget* parent)> dropDatabase;
};

// The process-wide hooks.
RecordViewHooks& ViewHooks();
