/*
 * Builds an installation in a temporary folder, runs the application on it and works the search
 * window through its controls. The constructors write the texts and the catalogues; Start then
 * creates the application, and the accessors that go through app need it to have run. Type, Press,
 * Search, ChooseDisplayField and Rows also need the search window open, as they use SearchView()
 * without testing it. The destructor closes the documents while the application still exists.
 */
#include "search_app_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/worker_flags.h"
#include "catalog_fixture.h"
#include "editor/quorvel_doc.h"
#include "editor/sorted_combo.h"
#include "search/search_doc.h"
#include "search_fixture.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace searchfx {

// The extra record comes last and so gets MFN n + 1, for example 26 after 25 paging records. It
// has no field 1, so its display text is empty while 001 is the field shown.
std::string WindowRecords(int n) {
  std::string text;
  std::string paging = PagingRecords(n);
  // Each paging record gets a field 8 whose text starts with digits.
  std::size_t pos = 0;
  // The marker is seven characters long. The new field goes in right after it, and moving on by
  // seven keeps the search from finding the same marker again.
  while ((pos = paging.find("1006 a\n", pos)) != std::string::npos) {
    paging.insert(pos + 7, "8 1984\n");
    pos += 7;
  }
  return paging + "1006 a\n245 10^aCaf\xC3\xA9 society\n650 #0^a(1984) Novel (new)\n\n";
}

SearchApp::SearchApp(const std::string& records, const std::string& name) : inst({"DB=" + name}) {
  WriteTexts();
  AddCatalogue(name, records);
}

namespace {

// Takes the list by value, so the caller's settings stay as they are; it lets inst be built with
// the DB= line in the initializer list.
std::vector<std::string> With(std::vector<std::string> settings, const std::string& line) {
  settings.push_back(line);
  return settings;
}

}  // namespace

SearchApp::SearchApp(Demo, const std::vector<std::string>& settings) : inst(With(settings, "DB=demo")) {
  WriteTexts();
  const char* source = std::getenv("QUORVEL_SOURCE_DIR");
  const std::string data = std::string(source ? source : ".") + "/data/demo/";
  const std::string base = inst.Temp().DriveC() + "/cat/demo/";
  for (const auto& [db, text] : std::vector<std::pair<std::string, std::string>>{
           {"demo", "records.txt"}, {"quorvel/fdt21", "fdt21.txt"}, {"quorvel/fmt21", "fmt21.txt"}, {"quorvel/pft21", "pft21.txt"}}) {
    // The parent folder has to exist before the database is created in it; for "quorvel/fdt21"
    // that is the quorvel folder inside the demo catalogue.
    std::filesystem::create_directories(std::filesystem::path(base + db).parent_path());
    fixture::Tyxo({"create", base + db});
    fixture::Tyxo({"load", base + db, data + text});
  }
  // The index definition must lie beside the database, and the records must be loaded, before
  // reindex runs.
  std::filesystem::copy_file(data + "demo.fst", base + "demo.fst");
  fixture::Tyxo({"reindex", base + "demo"});
  inst.WriteC("quorvel/par/demo.par", "2=\\cat\\demo\\\r\n");
}

void SearchApp::WriteTexts() const {
  // These flags live outside this object, so a value left by an earlier test would otherwise carry
  // over.
  ZStopRequested = false;
  ZWorkerRunning = false;
  inst.WriteEnglish();
  // The tests compare against these texts: "Found 20 records." is message 414, the count and
  // message 415. Numbers 400 to 416 agree with SetSearchMessages.
  inst.WriteMessages("en", {{0, "English"}, {1, "OK"}, {2, "Cancel"}, {3, "No"}, {55, "Language"},
                            {106, "This record is deleted."}, {170, "Worksheet:"}, {180, "Menu profile"},
                            {310, "Content"}, {311, "Name"}, {312, "Tag"}, {351, "(no worksheet)"},
                            {400, "Search"}, {401, "Query:"}, {402, "Clear"}, {403, "Close"}, {405, "Search"},
                            {406, "Previous searches:"}, {407, "Index terms"}, {409, "MFN"}, {410, "Field shown"},
                            {411, "No records found."}, {412, "Field to show:"}, {413, "Records found:"},
                            {414, "Found"}, {415, "records."}, {416, "Index terms"}, {457, "Ready"},
                            {521, "First indicator"}, {522, "Second indicator"}});
}

// app is null when Start was not called. It is destroyed here by hand, before the members, so that
// the hooks are emptied after the application is gone.
SearchApp::~SearchApp() {
  if (app) app->OnFileCloseAll();
  app.reset();
  ViewHooks() = RecordViewHooks{};
}

// The name serves for both folder and file: "maps" gives c/cat/maps/maps and the profile maps.par,
// which OpenCatalogue later names in the file dialog.
void SearchApp::AddCatalogue(const std::string& name, const std::string& records, const std::string& fst) const {
  const std::string base = "c/cat/" + name + "/";
  fixture::MakeDatabase(inst.Temp(), base + name, records);
  // The index is built from the records, so they have to be written first.
  Index(inst.Temp(), base + name, fst);
  fixture::MakeDatabase(inst.Temp(), base + "quorvel/fdt21", fixture::kFdt21);
  fixture::MakeDatabase(inst.Temp(), base + "quorvel/fmt21", fixture::kFmt21);
  fixture::MakeDatabase(inst.Temp(), base + "quorvel/pft21", fixture::kPft21);
  inst.WriteC("quorvel/par/" + name + ".par", "2=\\cat\\" + name + "\\\r\nLDR=1000\r\n");
}

// The editor and the search window are installed before InitInstance, since the start-up already
// opens a record view. A failed assertion leaves only this function; the calling test goes on.
void SearchApp::Start() {
  app = std::make_unique<CQuorvelApp>();
  InstallRecordEditor(app->RecordTemplate());
  InstallSearchWindow(*app);
  ASSERT_TRUE(app->InitInstance());
  ASSERT_NE(Editor(), nullptr);
}

// Gives null when the command leaves no search window open. While a window is open, the command
// raises it and the same view comes back.
CBusquedaView* SearchApp::OpenSearch() const {
  ui::Router().Execute(ui::cmd::kSearchWindow);
  return SearchView();
}

CBusquedaView* SearchApp::SearchView() const {
  const std::vector<CDocument*> documents = app->SearchTemplate().Documents();
  return documents.empty() ? nullptr : qobject_cast<CBusquedaView*>(documents.front()->View());
}

// The dialog's answer is queued before the command, because the command itself asks for the file.
CQuorvelView* SearchApp::OpenCatalogue(const std::string& name) {
  prompts.ExpectFileDialog("C:\\quorvel\\par\\" + name + ".par");
  ui::Router().Execute(ui::cmd::kFileOpen);
  return Editor();
}

// A view without a subwindow in the frame leaves the active window unchanged.
void SearchApp::Activate(CView* view) const {
  for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
    if (window->widget() == view) Frame().MdiArea()->setActiveSubWindow(window);
}

void SearchApp::Type(const std::string& query) const { SearchView()->Form().Query()->setPlainText(ui::ToQt(query)); }

void SearchApp::Press(int id) const { SearchView()->Form().Button(id)->click(); }

void SearchApp::Search(const std::string& query) const {
  Type(query);
  Press(form135::kSearch);
}

// The start index -1 makes the search cover the whole list. Selecting by code does not emit
// activated, so the signal is sent by hand as if the user had chosen the item.
void SearchApp::ChooseDisplayField(const std::string& item) const {
  CSortedCombo* combo = SearchView()->Form().DisplayField();
  const int index = combo->FindStringExact(-1, item);
  ASSERT_GE(index, 0) << item;
  combo->SetCurSel(index);
  emit combo->activated(index);
}

// Row 0 holds the column headings, so grid row 1 becomes rows[0]. A row without a hit comes out as
// "|".
std::vector<std::string> SearchApp::Rows() const {
  std::vector<std::string> rows;
  CMSFlexGrid* grid = SearchView()->Form().Results();
  for (int r = 1; r < grid->Rows(); ++r) rows.push_back(grid->TextMatrix(r, 0) + "|" + grid->TextMatrix(r, 1));
  return rows;
}

}  // namespace searchfx
