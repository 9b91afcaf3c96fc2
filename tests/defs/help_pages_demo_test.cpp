// Every help command of the demo installation and every "?" glyph of the demo catalogue opens a
// page that the installation data holds: the definition editors' Help buttons with HELP= on
// data/help, the manual's page, and each field row's manual page under MANUAL= on data/manual,
// whose anchor (the part of 041 after "#") is on that page.
#include <QPushButton>
#include <algorithm>
#include <regex>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/config.h"
#include "catalog_fixture.h"
#include "db/field_dictionary.h"
#include "defs/fdt21_dlg.h"
#include "defs/fdt21_install.h"
#include "defs/fmt21_dlg.h"
#include "defs/fmt21_install.h"
#include "defs/pft_list_dlg.h"
#include "defs/pft_manager.h"
#include "editor/grid_rows.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "editor/view_hooks.h"
#include "platform/paths.h"

namespace {

using namespace grid_rows;

std::string SourceData() {
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  return std::string(src ? src : ".") + "/data/";
}

std::string WindowsFolder(const std::string& host) { return platform::HostToWindows(host) + "\\"; }

std::string ReadHost(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Follows the links (href and src) of a page and of the pages it reaches in the folder, and
// gives every local target reached; a target file or anchor that does not exist fails the test.
std::vector<std::string> PageLinks(const std::string& folder, const std::string& first) {
  std::vector<std::string> reached;
  std::vector<std::string> pending = {first};
  std::set<std::string> seen = {first};
  const std::regex link(R"re((?:href|src)="([^"]*)")re");
  while (!pending.empty()) {
    const std::string page = pending.back();
    pending.pop_back();
    const std::string text = ReadHost(folder + page);
    EXPECT_FALSE(text.empty()) << page;
    const std::string base = std::filesystem::path(page).parent_path().string();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      if (target.rfind("http", 0) == 0) continue;
      const std::size_t hash = target.find('#');
      std::string file = target.substr(0, hash);
      file = file.empty() ? page : std::filesystem::path(base.empty() ? file : base + "/" + file).lexically_normal().string();
      EXPECT_TRUE(std::filesystem::exists(folder + file)) << page << " -> " << target;
      if (hash != std::string::npos) {
        EXPECT_NE(ReadHost(folder + file).find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos)
            << page << " -> " << target;
      }
      if (file != page) reached.push_back(std::filesystem::path(target.substr(0, hash)).string());
      if (file.size() > 4 && file.substr(file.size() - 4) == ".htm" && seen.insert(file).second) pending.push_back(file);
    }
  }
  return reached;
}

// A button of a modal dialog run through the prompts service, clicked once it is set up.
std::function<int(platform::ModalDialog&)> ClickHelp(testkit::ScriptedPrompts& prompts, const std::string& page,
                                                     int button) {
  return [&prompts, page, button](platform::ModalDialog& modal) {
    auto& dialog = dynamic_cast<ui::CDialogBase&>(modal);
    dialog.InitDialog();
    prompts.ExpectOpenDocument(page);
    dialog.Control<QPushButton>(button)->click();
    return platform::IDCANCEL;
  };
}

TEST(HelpPagesDemo, TheHelpFolderHoldsEveryPageTheCommandsOpen) {
  fixture::Catalog cat(fixture::DemoSources{});
  const std::string help = WindowsFolder(SourceData() + "help");
  Config().HELP = help;
  testkit::ScriptedPrompts prompts;
  InstallFieldDefinitionEditor();
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  // The record view's three definition commands, each dialog's Help button.
  prompts.ExpectDialog("CFdt21Dlg", ClickHelp(prompts, help + "fdt21.htm", CFdt21Dlg::kHelpButton));
  ViewHooks().editFieldDefinitions(view->Session(), view);
  prompts.ExpectDialog("CFmt21Dlg", ClickHelp(prompts, help + "fmt21.htm", CFmt21Dlg::kHelp));
  RunWorksheetEditor(view->Session(), view);
  prompts.ExpectDialog("CPftListDlg", ClickHelp(prompts, help + "pft21.htm", CPftListDlg::kHelp));
  RunPrintFormatManager(view->Session(), view);
  EXPECT_TRUE(prompts.AllConsumed());
  // The manual that the Help menu opens, and every page and picture the pages link to, with
  // each anchor named.
  const std::vector<std::string> links = PageLinks(SourceData() + "help/", "manual.htm");
  EXPECT_GE(links.size(), 10u);
  for (const char* page : {"fdt21.htm", "fmt21.htm", "pft21.htm", "../manual/b245.htm", "img/main_window.png"})
    EXPECT_NE(std::find(links.begin(), links.end(), page), links.end()) << page;
}

TEST(HelpPagesDemo, EveryFieldRowOfEveryDemoWorksheetOpensItsManualPageAndAnchor) {
  fixture::Catalog cat(fixture::DemoSources{});
  const std::string manual = SourceData() + "manual/";
  DbProfile().MANUAL = WindowsFolder(SourceData() + "manual");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  std::set<std::string> opened;
  CSortedCombo* sheets = view->Form().WorksheetList();
  int rowsClicked = 0;
  for (const std::string sheet : {"BOOKS", "MUSIC", "BRIEF"}) {
    ASSERT_GE(sheets->FindStringExact(-1, sheet), 0) << sheet;
    fixture::ChooseWorksheet(*view, sheet);
    for (int tab = 0; tab < std::max(1, view->Form().Tabs()->ItemCount()); ++tab) {
      if (view->Form().Tabs()->ItemCount() > 0) fixture::ChooseTab(*view, tab);
      for (int r = 1; r < g.Rows(); ++r) {
        if (!IsFieldRow(g, r)) continue;
        const std::string tag = g.TextMatrix(r, kColTag);
        const FieldDef* d = view->Session().Dictionary().FirstOf(tag);
        ASSERT_NE(d, nullptr) << tag;
        ASSERT_FALSE(d->manualRef.empty()) << tag;
        const std::string page = d->manualRef.substr(0, d->manualRef.find('#'));
        prompts.ExpectOpenDocument(DbProfile().MANUAL + page);
        fixture::ClickCell(*view, r, kColManual);
        ++rowsClicked;
        opened.insert(page);
      }
    }
  }
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_GE(rowsClicked, 40);
  // Every definition's page and anchor, and an anchor for each of its subfields.
  for (const FieldDef& d : view->Session().Dictionary().Entries()) {
    if (d.manualRef.empty()) continue;
    const std::size_t hash = d.manualRef.find('#');
    const std::string page = d.manualRef.substr(0, hash);
    const std::string text = ReadHost(manual + page);
    ASSERT_FALSE(text.empty()) << page;
    if (hash != std::string::npos) {
      EXPECT_NE(text.find("id=\"" + d.manualRef.substr(hash + 1) + "\""), std::string::npos) << d.manualRef;
    }
    for (const SubfieldDef& s : d.subfields) {
      if (d.hasSubfields && !s.code.empty()) {
        EXPECT_NE(text.find("id=\"" + s.code + "\""), std::string::npos) << page << " $" << s.code;
      }
    }
  }
  EXPECT_EQ(opened.size(), 22u);
}

}  // namespace
