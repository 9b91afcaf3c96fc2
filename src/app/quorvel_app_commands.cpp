// The application's commands that open databases and switch the language and menu profile.
#include <QWidget>

#include "app/app_state.h"
#include "app/chooser_dlgs.h"
#include "app/config.h"
#include "app/configuration.h"
#include "app/database_profile.h"
#include "app/engine_link.h"
#include "app/main_frame.h"
#include "app/message_loader.h"
#include "app/message_table_load.h"
#include "app/quorvel_app.h"
#include "app/shell_rules.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"

namespace {

// Drawing of the main window stays suspended while a command runs, and resumes on every path.
class DrawingSuspended {
 public:
  explicit DrawingSuspended(QWidget* window) : window_(window) {
    if (window_) window_->setUpdatesEnabled(false);
  }
  ~DrawingSuspended() {
    if (window_) window_->setUpdatesEnabled(true);
  }

 private:
  QWidget* window_;
};

// The extension of a chosen file name: the text after the last "." of its name.
std::string Extension(const std::string& path, std::string* name) {
  // Both slash kinds end the folder part. "c:\data\cds.par" gives the name "cds.par" and the
  // extension "par"; a dot in a folder name does not count, and a name without a dot gives "".
  std::size_t slash = path.find_last_of("\\/");
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name->rfind('.');
  return dot == std::string::npos ? "" : name->substr(dot + 1);
}

}  // namespace

void CQuorvelApp::OpenDatabaseWindow() {
  // The folder comes from the loaded profile and the name from the configuration, so a profile has
  // to be read before this is called.
  recordTemplate_.OpenDocumentFile(DbProfile().folder + Config().DB + ".mst");
}

void CQuorvelApp::OnFileOpen() {
  if (!frame_) return;
  DrawingSuspended suspended(frame_.get());
  ProgramConfig& config = Config();
  std::string profilePath;
  if (Flags().firstOpen) {
    // Lowered before the test below, so that the next File > Open shows the dialog even when
    // nothing opens this time.
    Flags().firstOpen = false;
    // The creation's read of the DB= profile decides: a profile without a catalogue master file
    // has shown its message, and nothing opens.
    if (!frame_->StartupProfileRead()) return;
    profilePath = config.DATA + config.DB + ".par";
  } else {
    CView* view = frame_->ActiveView();
    // Noted before the dialog runs, for the repaint when the user cancels or the profile does not
    // open.
    bool recordViewActive = view && view->IsRecordView();
    platform::FileDialogRequest request;
    request.filter = "PAR Files (*.par)|*.par|";
    request.initialFolder = config.DATA;
    auto chosen = platform::GetPrompts().FileDialog(request);
    if (!chosen) {
      RepaintActiveRecordRows(recordViewActive);
      return;
    }
    std::string name;
    std::string extension = Extension(*chosen, &name);
    if (extension != "par" && extension != "PAR") return;
    // The extension test guarantees that the name ends in a dot and three letters, so the
    // subtraction cannot wrap: "cds.par" has 7 characters and gives "cds".
    config.DB = name.substr(0, name.size() - 4);
    profilePath = config.DATA + config.DB + ".par";
    if (!OpenDatabaseProfile(profilePath)) {
      RepaintActiveRecordRows(recordViewActive);
      return;
    }
  }
  OpenDatabaseWindow();
  // The order matters: the menu build reads config.recent, so the path is added first, and the
  // configuration is saved last so that it holds the new database and recent list.
  AddRecentPath(config.recent, profilePath);
  BuildMainMenu(*frame_, CurrentMenuDatabase());
  frame_->UpdateTitle();
  frame_->showMaximized();
  SaveConfiguration(config);
}

void CQuorvelApp::OnRecentDatabase(int slot) {
  if (!frame_ || slot < 0 || slot >= 5) return;
  // Taken from the menu as last built, so the command opens the path its item carries. The string
  // is a copy and outlives the menu rebuild below.
  std::string path = frame_->MenuModel().RecentPath(ui::cmd::kRecent[slot]);
  if (path.empty()) return;
  CView* view = frame_->ActiveView();
  bool recordViewActive = view && view->IsRecordView();
  if (!OpenDatabaseProfile(path)) {
    RepaintActiveRecordRows(recordViewActive);
    return;
  }
  OpenDatabaseWindow();
  BuildMainMenu(*frame_, CurrentMenuDatabase());
}

void CQuorvelApp::OnChangeLanguage() {
  if (!frame_) return;
  ProgramConfig& config = Config();
  // Copied before the table is replaced, because Recaption at the end is given the text of the old
  // language.
  std::string oldNoWorksheet = Msg(msg::kNoWorksheet);
  CIdiomasDlg& dlg = *languageChooser_;
  dlg.SetSource(config.MSG, config.LANG);
  if (platform::GetPrompts().RunDialog(dlg) != platform::IDOK) return;
  std::string file = dlg.GetResult();
  // The language is the third and fourth character, "abcd.mst" giving "cd"; a shorter name could
  // not supply both.
  if (file.size() < 4) return;
  std::string language = file.substr(2, 2);

  // Both databases of the new language are read before anything changes.
  std::string menuPath = MenuDatabasePath(config.MENU, language, config.PERFIL);
  std::string messagePath = MessageDatabasePath(config.MSG, language);
  std::string problem;
  auto menu = ReadPositionalRecords(menuPath, -1, &problem);
  if (!menu) {
    platform::ShowMessage(problem);
    return;
  }
  auto messages = ReadPositionalRecords(messagePath, MessageTable::kCount / 10, &problem);
  if (!messages) {
    platform::ShowMessage(problem);
    return;
  }

  // Both reads have succeeded by now, so language, menu and messages change together. A failure
  // above returns with the old set still in use.
  config.LANG = language;
  BuildMainMenu(*frame_, *menu);
  Messages().Assign(MessageTexts(*messages));
  SaveConfiguration(config);
  for (CDocument* document : recordTemplate_.Documents()) {
    if (CView* view = document->View(); view && view->IsRecordView()) view->Recaption(oldNoWorksheet);
  }
  // OnIdle does the retitling later, once the new texts are in place.
  Flags().titleRefresh = true;
}

void CQuorvelApp::OnProfile() {
  if (!frame_) return;
  ProgramConfig& config = Config();
  // Kept so that a failed read below can put the name back, matching the menu that stays on
  // display.
  std::string oldName = MenuProfileName();
  CPerfilesDlg& dlg = *profileChooser_;
  dlg.SetContext(config.MENU, config.PERFIL);
  if (platform::GetPrompts().RunDialog(dlg) != platform::IDOK) return;
  std::string file = dlg.GetSelectedFile();
  // The profile is the fifth and sixth character: "abcdef.mst" gives "ef". With five characters
  // substr would return only one, and with fewer than four it would throw.
  if (file.size() < 6) return;
  std::string profile = file.substr(4, 2);

  std::string menuPath = MenuDatabasePath(config.MENU, config.LANG, profile);
  std::string problem;
  auto menu = ReadPositionalRecords(menuPath, -1, &problem);
  if (!menu) {
    MenuProfileName() = oldName;
    platform::ShowMessage(problem);
    return;
  }
  // Set only after the menu database was read, so a failure leaves the old profile in the
  // configuration, and before the save that stores it.
  config.PERFIL = profile;
  BuildMainMenu(*frame_, *menu);
  SaveConfiguration(config);
  Flags().titleRefresh = true;
}
