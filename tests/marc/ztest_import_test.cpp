// The import as a cataloguer uses it, on real records: several hundred records served by
// yaz-ztest are written to a file, imported into the scratch database with the character map on
// and off, paged, one is viewed, and three are inserted into the demo catalogue and found there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "catalog_fixture.h"
#include "db/message_table.h"
#include "editor/record_view_dlg.h"
#include "import_fixture.h"
#include "marc/iso_import_dlg.h"
#include "marc/iso_record_splitter.h"
#include "ui/text.h"
#include "ztest_records.h"

namespace {

constexpr int kRecords = 320;
const char* kDemo = "C:\\cat\\demo\\demo";

void Click(CIsoImportDlg& d, int id) { d.Control<QPushButton>(id)->click(); }

}  // namespace

TEST(ZtestImport, RealRecordsImportedPagedViewedAndInserted) {
  fixture::Catalog cat(fixture::DemoSources{});
  Messages().SetText(420, "records read");
  testkit::ScriptedPrompts prompts;
  importfix::ZtestServer server(cat.tmp.Path());
  ASSERT_TRUE(server.Running()) << "yaz-ztest did not start";
  const std::vector<std::string> records = server.Fetch(kRecords);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kRecords));
  std::string file;
  for (const std::string& r : records) {
    ASSERT_EQ(r.back(), '\x1D');
    ASSERT_TRUE(HasIso2709Shape(std::string_view(r).substr(0, r.size() - 1)));
    file += r;
  }
  cat.tmp.Write("c/in/ztest.mrc", file);
  // The character map turns the author's name round.
  importfix::GizmodSetting gizmod("C:\\gizmo\\");
  fixture::MakeDatabase(cat.tmp, "c/gizmo/gizmod", "1 Jack Collins\n2 Collins, Jack\n");

  CRecordSession& session = cat.OpenSession();
  CIsoImportDlg dlg;
  dlg.SetOwnerView(session);
  dlg.InitDialog();
  auto* source = dlg.Control<QPlainTextEdit>(CIsoImportDlg::kSource);
  source->setPlainText("C:\\in\\ztest.mrc");
  Click(dlg, CIsoImportDlg::kProcess);  // map on
  dlg.Control<QCheckBox>(CIsoImportDlg::kCharacterMap)->setChecked(false);
  Click(dlg, CIsoImportDlg::kProcess);  // map off
  EXPECT_EQ(ui::FromQt(dlg.Control<QLabel>(CIsoImportDlg::kProgress)->text()), "320 records read");
  EXPECT_EQ(dlg.Scratch().LastMfn(), 2 * kRecords);

  CMSFlexGrid& grid = *dlg.Grid();
  ASSERT_EQ(grid.Rows(), 101);
  EXPECT_EQ(grid.TextMatrix(1, 1), "10^aCollins, Jack");
  EXPECT_EQ(grid.TextMatrix(1, 2), "10^aHow to program a computer");
  for (int page = 0; page < 3; ++page) Click(dlg, CIsoImportDlg::kNextPage);
  EXPECT_EQ(grid.TextMatrix(1, 0), "301");
  EXPECT_EQ(grid.TextMatrix(21, 0), "321");
  EXPECT_EQ(grid.TextMatrix(21, 1), "10^aJack Collins");  // the first record imported unmapped
  grid.SetRow(21);
  std::string shown;
  fixture::ExpectViewer(prompts, shown);
  Click(dlg, CIsoImportDlg::kShowRecord);
  EXPECT_NE(shown.find("  245:   10^aHow to program a computer\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("    1:      11224466 \r\n"), std::string::npos) << shown;
  while (dlg.FirstMfn() > 1) Click(dlg, CIsoImportDlg::kPrevPage);

  // Three records inserted into the demo catalogue, each found there with its control number
  // and title. The third draws a remark from the books worksheet's validation: it is saved all
  // the same, shown, and left unmarked.
  const int before = importfix::LastMfn(kDemo);
  prompts.ExpectMessage("Field 245: the first indicator should be 0 when there is no 100 field.");
  for (int row = 1; row <= 3; ++row) {
    grid.SetRow(row);
    Click(dlg, CIsoImportDlg::kInsertThis);
    EXPECT_EQ(fixture::CellBack(grid, row, 1), row < 3 ? CIsoImportDlg::kInsertedColour : 0xFFFFFFu) << row;
  }
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(importfix::LastMfn(kDemo), before + 3);
  const std::string scratch = "C:\\Temp\\z392";
  for (int row = 1; row <= 3; ++row) {
    const int mfn = before + row;
    for (int tag : {1, 8, 245, 260}) EXPECT_EQ(fixture::FieldOnDisk(kDemo, mfn, tag), fixture::FieldOnDisk(scratch, row, tag)) << tag;
    EXPECT_EQ(fixture::FieldOnDisk(kDemo, mfn, 1006), fixture::FieldOnDisk(scratch, row, 3000).substr(6, 1));
    EXPECT_EQ(fixture::FieldOnDisk(kDemo, mfn, 3000), "");
  }
  EXPECT_EQ(fixture::FieldOnDisk(kDemo, before + 1, 1), "   11224466 ");
  EXPECT_EQ(fixture::FieldOnDisk(kDemo, before + 1, 100), "10^aCollins, Jack");
  EXPECT_EQ(session.MfnText(), std::to_string(before + 3));
}
