#pragma once
// The record editor's document and window. The document reads nothing from the path it is
// opened with: the view opens the database of the profile just read. Closing the document
// closes the view's database first (which may offer to save the record and may refuse), then
// the search window bound to the view; the menu is rebuilt once the window has gone.
#include "app/documents.h"

class CQuorvelView;

class CQuorvelDoc : public CDocument {
  Q_OBJECT

 public:
  CQuorvelDoc();

  CQuorvelView* RecordView() const;

  bool SaveModified() override;
  void OnCloseDocument() override;
  // File > Close (command 32779).
  void OnFileClose();
  // Closes the search window when it is bound to the view.
  static void CloseBoundSearchDocument(CQuorvelView& view);
};

// The record editor's MDI window: enables Delete Record (32796) for a record that is not
// deleted and Undelete Record (32797) for one that is; neither for a record locked by another
// holder or unreadable.
class CRecordFrame : public CChildFrame {
  Q_OBJECT

 public:
  explicit CRecordFrame(QWidget* parent = nullptr);
};

// Plugs the record editor's document, view and window into the record-editor template and
// installs the view hooks the editor fills itself (the leader panel, the indicator lists).
void InstallRecordEditor(CDocTemplate& recordTemplate);
