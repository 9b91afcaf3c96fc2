#pragma once
// The whole program on a small installation for the search window's tests: the program folder
// C:\quorvel\ (settings, English messages and menus) and catalogues in C:\cat\<name>\, each with
// its definition databases and an index; the record editor and the search window installed,
// the DB= catalogue opened by the start-up.
#include <QMdiArea>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "editor/quorvel_view.h"
#include "search/busqueda_view.h"
#include "search/search_form.h"
#include "search_fixture.h"
#include "shell_fixture.h"
#include "testkit.h"

namespace searchfx {

struct SearchApp {
  // The catalogue named by DB= with the given records.
  explicit SearchApp(const std::string& records, const std::string& name = "biblio");
  // The demo catalogue of the installation data (C:\cat\demo\), built from its sources; settings
  // are further lines of quorvel.cip.
  struct Demo {};
  explicit SearchApp(Demo, const std::vector<std::string>& settings = {});
  ~SearchApp();

  // Another catalogue with its definitions, index and profile par\<name>.par.
  void AddCatalogue(const std::string& name, const std::string& records, const std::string& fst = kFst) const;
  void Start();

  CMainFrame& Frame() const { return *app->MainFrame(); }
  // The active record view, or the search view once open.
  CQuorvelView* Editor() const { return qobject_cast<CQuorvelView*>(Frame().ActiveView()); }
  // Runs the record view's search command on the active record view; the search view.
  CBusquedaView* OpenSearch() const;
  CBusquedaView* SearchView() const;
  // File > Open on a profile of the par folder; the new record view.
  CQuorvelView* OpenCatalogue(const std::string& name);
  void Activate(CView* view) const;

  // The form's controls as a cataloguer uses them.
  void Type(const std::string& query) const;  // replaces the query edit's text
  void Press(int id) const;
  // Types the query and presses the search button.
  void Search(const std::string& query) const;
  void ChooseDisplayField(const std::string& item) const;
  // The grid's rows as "mfn|text".
  std::vector<std::string> Rows() const;

  void WriteTexts() const;

  ShellInstallation inst;
  testkit::ScriptedPrompts prompts;
  testkit::ExitTrap trap;
  std::unique_ptr<CQuorvelApp> app;
};

// Records 1..n for paging (search_fixture.h) with a field 8 "1984" each and a last record with
// the subject "(1984) Novel (new)" and the title word "Café".
std::string WindowRecords(int n);

}  // namespace searchfx
