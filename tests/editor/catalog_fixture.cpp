/*
 * Builds real databases in a temporary folder by running the tyxo tool, then sets the global
 * profile, messages, clock and computer name that the record editor reads. A Catalog must exist
 * before a view or session is opened, because Open and OpenSession work on whatever the global
 * profile holds at that moment. The remaining helpers drive an opened view through its grid, tabs
 * and worksheet list, read records back, or script answers to dialogs. Destroying the Catalog
 * clears the profile, hooks and platform overrides again.
 */
#include "catalog_fixture.h"

#include <QPushButton>

#include "app/save_record_dlg.h"
#include "editor/record_form.h"
#include "editor/record_view_dlg.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "editor/grid_cell_edit.h"
#include "editor/grid_rows.h"
#include "editor/marc_field_grid.h"
#include "ui/text.h"

namespace fixture {

std::string TyxoTool() {
  const char* bin = std::getenv("QUORVEL_BINARY_DIR");
  return std::string(bin ? bin : ".") + "/tools/tyxo/tyxo";
}

// The ASSERT macros return from this function only. After a failure the test is marked failed, but
// the caller carries on with its next statement.
void Tyxo(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(QString::fromStdString(TyxoTool()), list);
  ASSERT_TRUE(p.waitForFinished(60000)) << "tyxo did not finish";
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(p.exitCode(), 0) << "tyxo " << list.join(' ').toStdString() << ": "
                             << p.readAllStandardError().toStdString();
}

// The load source is named after the last path part, so c/cat/biblio/quorvel/fdt21 is loaded from
// sources/fdt21.txt. Databases sharing that last part would share one source file.
void MakeDatabase(const testkit::TempFolder& tmp, const std::string& hostRelative, const std::string& text) {
  const std::string path = tmp.Path() + "/" + hostRelative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  Tyxo({"create", path});
  if (!text.empty()) {
    const std::string source = tmp.Write("sources/" + std::filesystem::path(path).filename().string() + ".txt", text);
    Tyxo({"load", path, source});
  }
}

void SetProfile(const std::string& name, const std::string& wkst) {
  DatabaseProfile& p = DbProfile();
  // Starting from an empty profile drops every setting an earlier test may have left in the
  // global.
  p = DatabaseProfile{};
  p.name = name;
  p.folder = "C:\\cat\\biblio\\";
  p.LDR = 1000;
  p.WKST = wkst;
  Config().changeLogFile = "C:\\log.txt";
}

void SetMessages() {
  MessageTable& m = Messages();
  m.Clear();
  m.SetText(106, "This record is deleted.");
  m.SetText(111, "Build the field definition table?");
  m.SetText(170, "Worksheet:");
  m.SetText(310, "Content");
  m.SetText(311, "Name");
  m.SetText(312, "Tag");
  m.SetText(351, "(no worksheet)");
  m.SetText(521, "First indicator");
  m.SetText(522, "Second indicator");
}

Catalog::Catalog(const char* records, bool definitions) {
  MakeDatabase(tmp, "c/cat/biblio/biblio", records);
  if (definitions) {
    MakeDatabase(tmp, "c/cat/biblio/quorvel/fdt21", kFdt21);
    MakeDatabase(tmp, "c/cat/biblio/quorvel/fmt21", kFmt21);
    MakeDatabase(tmp, "c/cat/biblio/quorvel/pft21", kPft21);
  }
  SetMessages();
  SetProfile("BIBLIO");
  SetUpWindow();
}

// Reads the shipped sources under QUORVEL_SOURCE_DIR, or under the current directory when that is
// unset.
Catalog::Catalog(DemoSources) {
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  const std::string data = std::string(src ? src : ".") + "/data/demo/";
  const std::string base = tmp.Path() + "/c/cat/demo/";
  std::filesystem::create_directories(base + "quorvel");
  for (const auto& [db, source] : std::vector<std::pair<std::string, std::string>>{
           {"demo", "records.txt"}, {"quorvel/fdt21", "fdt21.txt"}, {"quorvel/fmt21", "fmt21.txt"}, {"quorvel/pft21", "pft21.txt"}}) {
    Tyxo({"create", base + db});
    Tyxo({"load", base + db, data + source});
  }
  SetMessages();
  SetProfile("DEMO", "BOOKS");
  // Must follow SetProfile, which puts the BIBLIO folder into every profile it makes.
  DbProfile().folder = "C:\\cat\\demo\\";
  SetUpWindow();
}

void Catalog::SetUpWindow() {
  platform::SetComputerName([] { return std::string("CAT01"); });
  // A constant time makes whatever is stamped from the platform clock the same in each run.
  platform::SetClock([] {
    platform::LocalTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 18;
    t.hour = 9;
    t.minute = 30;
    t.second = 5;
    return t;
  });
  window = std::make_unique<QMainWindow>();
  area = new QMdiArea(window.get());
  window->setCentralWidget(area);
  window->resize(1100, 800);
  window->show();
  recordTemplate = std::make_unique<CDocTemplate>("record", CDocTemplate::Factories{});
  InstallRecordEditor(*recordTemplate);
  recordTemplate->SetMdiArea(area);
}

Catalog::~Catalog() {
  // Each database is closed while its session still exists; clearing the list then destroys the
  // sessions.
  for (auto& session : sessions) session->Database().Close();
  sessions.clear();
  // The template goes before the window, since it holds a pointer to the MDI area that the window
  // owns and deletes.
  recordTemplate.reset();
  window.reset();
  ViewHooks() = RecordViewHooks{};
  SetActiveRecordView(nullptr);
  platform::SetComputerName(nullptr);
  platform::SetClock(nullptr);
  DbProfile() = DatabaseProfile{};
}

std::string Catalog::LogText() const {
  return HostExists("c/log.txt") ? tmp.Read("c/log.txt") : std::string();
}

bool Catalog::HostExists(const std::string& relative) const {
  return std::filesystem::exists(tmp.Path() + "/" + relative);
}

CQuorvelView* Catalog::Open() {
  CDocument* doc = recordTemplate->OpenDocumentFile("C:\\data\\biblio.par");
  if (!doc) return nullptr;
  return qobject_cast<CQuorvelView*>(doc->View());
}

CRecordSession& Catalog::OpenSession() {
  // Sessions are held by pointer, so a reference returned earlier stays valid when the vector
  // grows.
  sessions.push_back(std::make_unique<CRecordSession>());
  sessions.back()->Open(DbProfile());
  return *sessions.back();
}

CQuorvelView* Catalog::OpenActive() {
  CQuorvelView* view = Open();
  if (!view) return nullptr;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  SetActiveRecordView(view);
  return view;
}

QWidget* EditByEnter(CMarcFieldGrid& grid, int row) {
  grid.SetRow(row);
  grid.SetCol(grid_rows::kColContent);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);
  // The editor opens some time after the key press, so events are processed for up to two seconds
  // until it shows.
  if (!QTest::qWaitFor([&] { return grid.CellEditor()->isVisible(); }, 2000)) return nullptr;
  return grid.CellEditor()->EditWidget();
}

std::vector<std::string> GridLines(CMSFlexGrid& grid) {
  std::vector<std::string> lines;
  // Row 0 holds the headings, so data starts at row 1.
  for (int r = 1; r < grid.Rows(); ++r)
    lines.push_back(grid.TextMatrix(r, 3) + "|" + grid.TextMatrix(r, 4) + "|" + grid.TextMatrix(r, 5));
  return lines;
}

std::uint32_t CellBack(CMSFlexGrid& grid, int row, int col) {
  // CellBackColor takes no position and answers for the current cell, hence the move there and
  // back.
  const int oldRow = grid.Row(), oldCol = grid.Col();
  grid.SetRow(row);
  grid.SetCol(col);
  const std::uint32_t c = grid.CellBackColor();
  grid.SetRow(oldRow);
  grid.SetCol(oldCol);
  return c;
}

void ClickCell(CQuorvelView& view, int row, int col) {
  view.Grid().SetRow(row);
  view.Grid().SetCol(col);
  // No mouse event is sent. The handler is called directly and finds the clicked cell through the
  // current row and column, so both are set first.
  view.OnClickWorksheetGrid();
}

void ChooseTab(CQuorvelView& view, int tab) {
  view.Form().Tabs()->SetCurFocus(tab);
  view.OnClickTab();
}

void ChooseWorksheet(CQuorvelView& view, const std::string& name) {
  CSortedCombo* list = view.Form().WorksheetList();
  list->SetCurSel(list->FindStringExact(-1, name));
  view.OnSelchangeWorksheet();
}

std::vector<std::string> Occurrences(CTyxoDatabase& db, int tag) {
  std::vector<std::string> out;
  for (int occ = 1; occ <= db.GetOccurrenceCount(tag); ++occ) {
    // A fresh zeroed buffer for each occurrence, offered one byte short, leaves a terminator after
    // at most 32767 characters and nothing over from a longer previous value.
    std::vector<char> buffer(32768, '\0');
    db.GetField(tag, 0, occ, buffer.data(), static_cast<int>(buffer.size()) - 1);
    out.emplace_back(buffer.data());
  }
  return out;
}

std::string FieldOnDisk(const std::string& db, int mfn, int tag) {
  // A separate database object reads the record without locking it, so the result shows what was
  // written, not another holder's unsaved working copy.
  CTyxoDatabase other;
  other.Open(db);
  other.Read(mfn, false);
  std::vector<char> buffer(32768, '\0');
  other.GetField(tag, 0, 1, buffer.data(), static_cast<int>(buffer.size()) - 1);
  other.Close();
  return buffer.data();
}

void ExpectViewer(testkit::ScriptedPrompts& prompts, std::string& shown) {
  // The lambda keeps a reference to shown, so that string must outlive the scripted dialog.
  prompts.ExpectDialog("CRecordViewDlg", [&shown](platform::ModalDialog& dialog) {
    auto& viewer = static_cast<CRecordViewDlg&>(dialog);
    viewer.InitDialog();
    shown = viewer.ShownText();
    return platform::IDOK;
  });
}

std::function<int(platform::ModalDialog&)> AnswerSavePrompt(int button) {
  return [button](platform::ModalDialog& dialog) {
    auto& prompt = static_cast<CSaveRecordDlg&>(dialog);
    prompt.InitDialog();
    prompt.Control<QPushButton>(button)->click();
    // IDOK is returned whichever button was clicked, so this value does not tell which one it was.
    return platform::IDOK;
  };
}

}  // namespace fixture
