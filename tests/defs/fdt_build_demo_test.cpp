// The code tables of the installation data have no field definition table: opened as a
// catalogue, the table is built from their field definition text file, edited in the value
// editors, and the record view shows the rows it defines.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "defs/fdt21_dlg.h"
#include "defs/fdt21_install.h"
#include "defs_fixture.h"
#include "testkit.h"

namespace {

std::string DataFile(const std::string& relative) {
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  return std::string(src ? src : ".") + "/data/" + relative;
}

// The code tables in C:\cat\codes\ with their text file and no quorvel folder; the profile
// CODES open.
struct CodeTables {
  CodeTables() : cat(fixture::kRecords, false) {
    const std::string base = cat.tmp.Path() + "/c/cat/codes/";
    std::filesystem::create_directories(base);
    fixture::Tyxo({"create", base + "codes"});
    fixture::Tyxo({"load", base + "codes", DataFile("codes/codes.txt")});
    std::filesystem::copy_file(DataFile("codes/codes.fdt"), base + "codes.fdt");
    fixture::SetProfile("CODES");
    DbProfile().folder = "C:\\cat\\codes\\";
    MessageTable& m = Messages();
    for (int k : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) m.SetText(k, "L" + std::to_string(k));
    m.SetText(360, "Save the changed definition?");
  }
  std::string Host(const std::string& name) const { return cat.tmp.Path() + "/c/cat/codes/" + name; }
  fixture::Catalog cat;
};

void ClickCell(CMSFlexGrid& grid, int row, int col) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(row, col).center());
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

}  // namespace

TEST(FdtBuildDemo, CodeTablesGetTheirDefinitionsFromTheTextFile) {
  CodeTables c;
  InstallFieldDefinitionEditor();
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDYES);
  prompts.ExpectDialog("CFdt21Dlg", [&](platform::ModalDialog& modal) -> int {
    auto& dlg = static_cast<CFdt21Dlg&>(modal);
    dlg.InitDialog();
    dlg.show();
    EXPECT_TRUE(std::filesystem::exists(c.Host("quorvel/fdt21.mst")));
    CMSFlexGrid& list = dlg.ListGrid();
    EXPECT_EQ(list.Rows(), 4);
    EXPECT_EQ(list.TextMatrix(1, 0) + "|" + list.TextMatrix(1, 2), "001|Key of the code list");
    EXPECT_EQ(list.TextMatrix(3, 0) + "|" + list.TextMatrix(3, 2), "003|Description");
    CFdtDetailGrid& grid = dlg.DetailGrid();
    // Rows: 001 002 004 005 006 015 016 020 041 100.
    EXPECT_EQ(grid.Rows(), 11);
    EXPECT_EQ(grid.TextMatrix(10, CFdtDetailGrid::kColValue), "^nKey of the code list^o1^r0^l0^w0");
    // The key is looked up in the index of the code tables themselves.
    prompts.ExpectDialog("CFdtSubfieldDlg", [](platform::ModalDialog& m) {
      auto& s = static_cast<CFdtSubfieldDlg&>(m);
      s.InitDialog();
      s.show();
      EXPECT_TRUE(s.ValueEdit(FdtSubfieldDef::kN)->isReadOnly());
      Retype(s.ValueEdit(FdtSubfieldDef::kW), "2");
      Retype(s.ValueEdit(FdtSubfieldDef::kX), "CODES");
      Retype(s.ValueEdit(FdtSubfieldDef::kF), "v1");
      s.Control<QPushButton>(platform::IDOK)->click();
      return s.isVisible() ? platform::IDCANCEL : s.result();
    });
    ClickCell(grid, 10, CFdtDetailGrid::kColExpand);
    EXPECT_EQ(grid.TextMatrix(10, CFdtDetailGrid::kColValue), "^nKey of the code list^o1^r0^l0^w2^xCODES^fv1^areplace:");
    prompts.ExpectDialog("CFdtIndicatorDlg", [](platform::ModalDialog& m) {
      auto& s = static_cast<CFdtIndicatorDlg&>(m);
      s.InitDialog();
      s.show();
      Retype(s.Control<QLineEdit>(CFdtIndicatorDlg::kTextEdit), "Not used");
      s.Control<QPushButton>(platform::IDOK)->click();
      return s.result();
    });
    ClickCell(grid, 6, CFdtDetailGrid::kColValue);
    dlg.Control<QPushButton>(CFdt21Dlg::kOpenButton)->click();
    EXPECT_EQ(grid.TextMatrix(6, CFdtDetailGrid::kColValue), "^n?^tNot used");
    EXPECT_TRUE(dlg.Editor().Modified());
    prompts.ExpectMessage("Save the changed definition?", platform::IDOK);
    dlg.Control<QPushButton>(platform::IDOK)->click();
    return dlg.EndCode();
  });
  CQuorvelView* view = c.cat.Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(prompts.AllConsumed());
  // The definition saved is no longer locked: another holder reads it with status 0.
  CTyxoDatabase table;
  table.Open("C:\\cat\\codes\\quorvel\\fdt21.mst");
  EXPECT_EQ(table.Read(1, false), 0);
  std::vector<char> dump(4096, '\0');
  table.Dump(dump.data(), static_cast<int>(dump.size()) - 1);
  table.Close();
  EXPECT_EQ(std::string(dump.data()),
            "<1>001</1><2>Key of the code list</2><5>0</5><6>0</6><15>^n?^tNot used</15><16>^n?</16><20>0</20>"
            "<100>^nKey of the code list^o1^r0^l0^w2^xCODES^fv1^areplace:</100>");
  // The record view shows the first code with the names the table gives its fields.
  EXPECT_EQ(fixture::GridLines(view->Grid()),
            (std::vector<std::string>{"001|Key of the code list|LDR05", "002|Code|a", "003|Description|Increase in encoding level"}));
}
