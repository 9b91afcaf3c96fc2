#pragma once
// The application object: one for the process. It starts the program (InitInstance), owns the
// two document templates, the main window and the language and profile choosers, and carries
// the application-wide commands: open a database profile, the recent databases, close all,
// help, About, the language and menu profile, Z39.50 maintenance and the search window.
//
// Start-up order: the main window's creation sequence (CMainFrame::OnCreate, which ends the
// process on an unusable configuration or a missing message database); the menu is built (a
// missing or damaged menu database ends the process with exit code -1, before any window
// shows); a file named on the command line opens a record-editor window; the DB= database opens
// as from File > Open; the engine's character tables are loaded from the MENU= folder when
// present; the window shows maximised.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/documents.h"
#include "ui/command_target.h"

class CIdiomasDlg;
class CMainFrame;
class CPerfilesDlg;

class CQuorvelApp : public QObject, public ui::CommandTarget {
  Q_OBJECT

 public:
  CQuorvelApp();
  ~CQuorvelApp() override;

  // Runs the start-up; false when it ends without a main window. args are the command-line
  // arguments after the program name.
  bool InitInstance(const std::vector<std::string>& args = {});

  CMainFrame* MainFrame() const { return frame_.get(); }
  CDocTemplate& RecordTemplate() { return recordTemplate_; }
  CDocTemplate& SearchTemplate() { return searchTemplate_; }
  CIdiomasDlg& LanguageChooser() { return *languageChooser_; }
  CPerfilesDlg& ProfileChooser() { return *profileChooser_; }

  // Idle processing: the pending retitle, then the toolbar's enable states.
  void OnIdle();

  void OnFileOpen();
  void OnRecentDatabase(int slot);  // 0 to 4
  void OnHelp();
  // Closes every document (each offers to save first); false when one stayed open.
  bool OnFileCloseAll();
  void OnChangeLanguage();
  void OnProfile();
  void OnAppAbout();
  void OnZ3950Maintenance();
  void OpenSearchWindow();

  // The menu database of the current language and profile.
  std::string CurrentMenuDatabase() const;

  // Runs the Z39.50 maintenance dialog modally (installed by the Z39.50 subsystem).
  static void SetMaintenanceDialog(std::function<void()> run);

 private:
  void RepaintActiveRecordRows(bool recordViewActive);
  void OpenDatabaseWindow();

  std::unique_ptr<CMainFrame> frame_;
  CDocTemplate recordTemplate_;
  CDocTemplate searchTemplate_;
  std::unique_ptr<CIdiomasDlg> languageChooser_;
  std::unique_ptr<CPerfilesDlg> profileChooser_;
  bool inIdle_ = false;
};

// The application object, or nullptr.
CQuorvelApp* TheApp();
