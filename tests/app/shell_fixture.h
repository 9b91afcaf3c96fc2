#pragma once
// A small installation for the application shell, built through the engine: the program folder
// C:\quorvel\ with its quorvel.cip, message and menu databases, profiles and catalogues.
#include <map>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "db/database.h"
#include "installation.h"

class ShellInstallation : public Installation {
 public:
  // The settings lines of quorvel.cip besides the folders (LANG=en, PERFIL=21, INTERVALZ=0).
  explicit ShellInstallation(std::vector<std::string> extraSettings = {}) {
    for (const char* folder : {"msg", "menu", "par", "db", "help"})
      std::filesystem::create_directories(Temp().DriveC() + "/quorvel/" + folder);
    WriteCip(std::move(extraSettings));
  }

  void WriteCip(std::vector<std::string> extra) {
    std::string text = "DATA=\\quorvel\\par\\\r\nMENU=\\quorvel\\menu\\\r\nMSG=\\quorvel\\msg\\\r\n"
                       "HELP=\\quorvel\\help\\\r\n";
    bool lang = false, perfil = false, interval = false;
    for (const auto& line : extra) {
      text += line + "\r\n";
      lang = lang || line.rfind("LANG=", 0) == 0;
      perfil = perfil || line.rfind("PERFIL=", 0) == 0;
      interval = interval || line.rfind("INTERVALZ=", 0) == 0;
    }
    if (!lang) text += "LANG=en\r\n";
    if (!perfil) text += "PERFIL=21\r\n";
    if (!interval) text += "INTERVALZ=0\r\n";
    Cip(text);
  }

  // A database of records (status -603 writes a deleted record), every field under tag 1.
  static void MakeDatabase(const std::string& winPath, const std::vector<PositionalRecord>& records) {
    CTyxoDatabase db;
    db.Create(winPath, false);
    for (const auto& record : records) {
      db.ResetRecord(0);
      for (const auto& field : record.fields) db.AddField(1, field);
      if (record.Deleted()) db.MarkDeleted();
      db.Write(true);
    }
    db.Close();
  }

  // A message database: text k of the map into record k / 10 + 1, position k % 10 + 1 (the
  // positions before it in that record hold "m<k>").
  void WriteMessages(const std::string& language, const std::map<int, std::string>& texts) const {
    std::vector<PositionalRecord> records(texts.empty() ? 0 : static_cast<std::size_t>(texts.rbegin()->first / 10 + 1));
    for (const auto& [k, text] : texts) {
      auto& row = records[static_cast<std::size_t>(k / 10)].fields;
      while (static_cast<int>(row.size()) < k % 10) row.push_back("m" + std::to_string(k / 10 * 10 + static_cast<int>(row.size())));
      row.push_back(text);
    }
    MakeDatabase("C:\\quorvel\\msg\\ms" + language + "21.mst", records);
  }

  // A menu database of a language and profile: record 1 names the profile, each popup is one
  // record (title first).
  void WriteMenu(const std::string& language, const std::string& profile, const std::string& name,
                 const std::vector<std::vector<std::string>>& popups) const {
    std::vector<PositionalRecord> records = {{0, {name}}};
    for (const auto& popup : popups) records.push_back({0, popup});
    MakeDatabase("C:\\quorvel\\menu\\mn" + language + profile + ".mst", records);
  }

  // A catalogue C:\quorvel\db\<name>.mst with its profile par\<parFile> (2= names the folder).
  void WriteCatalogue(const std::string& name, const std::string& parFile) const {
    WriteC("quorvel/par/" + parFile, "2=\\quorvel\\db\\\r\n");
    MakeDatabase("C:\\quorvel\\db\\" + name + ".mst", {{0, {"a record"}}});
  }

  // Messages and menus of English, profile 21, with the texts the shell shows.
  void WriteEnglish() const {
    WriteMessages("en", {{0, "English"}, {1, "OK"}, {2, "Cancel"}, {3, "No"}, {55, "Language"},
                         {180, "Menu profile"}, {351, "(no worksheet)"}, {457, "Ready"},
                         {469, "The Z39.50 worker is running"}, {478, "Maintain the Z39.50 databases?"},
                         {479, "Maintenance"}});
    WriteMenu("en", "21", "Full menus[every command]",
              {{"&File[]", "&Open...[10101]", "Close &all[10103]", "[-]", "E&xit[10199]"},
               {"&Options[]", "&Language...[10601]", "Menu &profile...[10602]", "Unassigned[0]"},
               {"&Help[]", "&Manual[10702]", "&About[10701]"}});
  }
};

#include <QMdiArea>
#include <QMenuBar>
#include <memory>

#include "app/documents.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "app/worker_flags.h"
#include "ui/command_router.h"
#include "ui/text.h"

// An installation with English messages and menus, the scripted prompts and the exit trap, and
// the application once Start has run.
struct Shell {
  ShellInstallation inst;
  testkit::ScriptedPrompts prompts;
  testkit::ExitTrap trap;
  std::unique_ptr<CQuorvelApp> app;

  explicit Shell(std::vector<std::string> settings = {}) : inst(std::move(settings)) {
    ZStopRequested = false;
    ZWorkerRunning = false;
    inst.WriteEnglish();
  }

  void Start(const std::vector<std::string>& args = {}) {
    app = std::make_unique<CQuorvelApp>();
    ASSERT_TRUE(app->InitInstance(args));
  }
  CMainFrame& Frame() const { return *app->MainFrame(); }
  bool Run(int id) const { return ui::Router().Execute(id); }

  std::vector<std::string> PopupCaptions() const {
    std::vector<std::string> out;
    for (QAction* a : Frame().menuBar()->actions()) out.push_back(ui::FromQt(a->text()));
    return out;
  }
  // The item captions of a popup ("-" for separators) and their enable states after the popup
  // asked the router.
  std::vector<std::pair<std::string, bool>> Items(int popup) const {
    std::vector<std::pair<std::string, bool>> out;
    QMenu* menu = Frame().menuBar()->actions().at(popup)->menu();
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) out.push_back({"-", false});
      else out.push_back({ui::FromQt(a->text()), a->isEnabled()});
    }
    return out;
  }
  std::vector<CView*> Views() const {
    std::vector<CView*> views;
    for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
      if (auto* f = qobject_cast<CChildFrame*>(w); f && f->View()) views.push_back(f->View());
    return views;
  }
  std::string Title() const { return ui::FromQt(Frame().windowTitle()); }
};
