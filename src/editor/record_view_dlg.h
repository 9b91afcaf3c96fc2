#pragma once
// CRecordViewDlg (dialog template 161): one record shown read-only, as the list of its field
// occurrences ("  245:   10^aTitle", each tag ending in column 5) or through one of the stored
// print formats the catalogue's FORMATS= setting names.
//
// Callers parse the record's tagged text into a CFieldList (still in the database code page) and
// hand it over with a copy of their database object whose current record is that record
// (SetRecord); the viewer converts to Windows text once, when it shows the text. With formats
// offered, the format names come from the FORMATS= list of the record session given with
// SetFormatSource (the catalogue of the record view that opened the viewer), whose list gets
// "-All-" as its first entry; choosing "-All-" shows the field list again, choosing a name
// compiles that session's folder + "quorvel\" + name + ".pft" in the viewer's database copy and
// shows its output for the current record (a format that does not compile changes nothing).
#include <string>

#include "db/database.h"
#include "editor/field_list.h"
#include "ui/dialog_base.h"

class CRecordSession;
class CSortedCombo;
class QPlainTextEdit;

class CRecordViewDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 161, kText = 1047, kFormats = 1132, kClose = 1, kHidden = 2 };
  // The first entry of the format list: the field list itself.
  static constexpr const char* kAllFields = "-All-";

  explicit CRecordViewDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CRecordViewDlg"; }

  // The record to show: a copy of the database object whose current record it is, its fields,
  // and whether stored formats are offered.
  void SetRecord(CTyxoDatabase db, const CFieldList& fields, bool formatsOffered);
  // The record session whose FORMATS= list and database folder the stored formats come from;
  // without one, offered formats list "-All-" alone.
  void SetFormatSource(CRecordSession* session) { formatSource_ = session; }
  // Runs the dialog modally through the prompts service.
  int DoModal();

  // The field list as the viewer shows it (Windows text, lines ending in CR LF).
  void ShowAllFields();
  // A choice in the format list.
  void OnSelchangeFormat();

  // What the text box shows, as Windows text with CR LF line ends.
  const std::string& ShownText() const { return shownText_; }
  const CFieldList& Fields() const { return fields_; }
  // The field list's text in the database code page, before conversion.
  static std::string FieldListText(const CFieldList& fields);

 protected:
  void OnInitDialog() override;

 private:
  void FillFormatList();
  void ShowText(const std::string& windowsText);

  CTyxoDatabase db_;
  CFieldList fields_;
  bool formatsOffered_ = false;
  CRecordSession* formatSource_ = nullptr;
  std::string shownText_;
  QPlainTextEdit* text_;
  CSortedCombo* formats_;
};

// Installs the record view's full-record hook: the working record in a record viewer with the
// catalogue's stored formats offered.
void InstallRecordViewer();
