// The Create command and the model-record commands in the record view: the model indicator, and
// on the demo catalogue with its code tables a cataloguer's whole creation of a record (its
// defaults and leader lists, a leader position and an indicator chosen from their lists, the
// save) read back from disk.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalog_fixture.h"
#include "panel_fixture.h"
#include "editor/grid_cell_edit.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"

using fixture::Catalog;
using fixture::Choose;
using fixture::RowOf;
using fixture::Occurrences;
using namespace grid_rows;

namespace {

std::string SourceFile(const std::string& relative) {
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Set Model colours the indicator and shows entry 211; Clear Model gives it back its plain look.
TEST(CreateRecordView, ModelIndicator) {
  Catalog cat;
  Messages().SetText(211, "Model record in use");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CMfnEdit* indicator = view->Form().ModelIndicator();
  const std::uint32_t plain = indicator->BackColor();
  view->RunCommand(ui::cmd::kSetModelRecord);
  EXPECT_TRUE(view->Session().ModelFlag());
  EXPECT_EQ(indicator->BackColor(), 0xEFE5E5u);
  EXPECT_EQ(indicator->WindowText(), "Model record in use");
  view->RunCommand(ui::cmd::kClearModelRecord);
  EXPECT_FALSE(view->Session().ModelFlag());
  EXPECT_EQ(indicator->BackColor(), plain);
  EXPECT_EQ(indicator->WindowText(), "");
}

// The Create command shows the new record: "???" on the plain background, row 1 highlighted,
// the leader panel refilled.
TEST(CreateRecordView, CreateCommandShowsTheNewRecord) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", fixture::kLeader06Codes);
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  view->Session().GoToRecord(2);
  ASSERT_EQ(view->Form().LeaderList(1)->WindowText(), "c - Notated music");
  view->RunCommand(ui::cmd::kNewRecord);
  EXPECT_TRUE(view->Session().NewRecord());
  EXPECT_EQ(view->Form().MfnBox()->WindowText(), "???");
  EXPECT_EQ(view->Form().MfnBox()->BackColor(), kMfnNormal);
  EXPECT_EQ(view->Form().LeaderList(1)->WindowText(), "a - Language material");
  EXPECT_EQ(view->Form().LeaderLabel(1)->TextMatrix(0, 1), "a");
  CMarcFieldGrid& g = view->Grid();
  ASSERT_GT(g.Rows(), 1);
  EXPECT_EQ(view->Session().Roles().current, 1);
  EXPECT_EQ(fixture::CellBack(g, 1, kColContent), kHighlight);
  // The worksheet of the record shown before (MUSIC) stays: its 008 layout with blanks.
  EXPECT_EQ(g.TextMatrix(1, kColTag), "008");
  EXPECT_EQ(g.TextMatrix(1, kColContent), std::string(40, ' '));
}

// On the demo catalogue: a new record gets the worksheet's and the leader's defaults, leader 06
// and the second indicator of 245 are chosen from their lists, a title is typed, and the save
// writes exactly those values.
TEST(CreateRecordView, DemoCatalogueNewRecordSavedAndReadBack) {
  Catalog cat{fixture::DemoSources{}};
  testkit::ScriptedPrompts prompts;
  fixture::LinkCodeTable(cat, "CODES", "codes", SourceFile("data/codes/codes.txt"));
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  CRecordForm& form = view->Form();
  view->RunCommand(ui::cmd::kNewRecord);
  ASSERT_TRUE(view->Session().NewRecord());
  CTyxoDatabase& db = view->Session().Database();
  EXPECT_EQ(Occurrences(db, 3), (std::vector<std::string>{"QRV"}));
  EXPECT_EQ(Occurrences(db, 40), (std::vector<std::string>{"##^aQRV^beng^erda^cQRV"}));
  ASSERT_EQ(db.GetOccurrenceCount(8), 1);
  EXPECT_EQ(Occurrences(db, 8)[0].size(), 40u);
  for (const auto& [tag, value] : std::vector<std::pair<int, std::string>>{
           {1005, "n"}, {1006, "a"}, {1007, "m"}, {1017, "5"}, {1018, "i"}})
    EXPECT_EQ(Occurrences(db, tag), (std::vector<std::string>{value})) << tag;
  EXPECT_EQ(form.LeaderList(0)->WindowText(), "n - New");
  EXPECT_EQ(form.LeaderList(1)->WindowText(), "a - Language material");
  EXPECT_GT(form.LeaderList(1)->GetCount(), 10);

  CSortedCombo& list06 = *form.LeaderList(1);
  Choose(list06, "t - Manuscript language material");
  view->OnSelchangeLeader06();

  fixture::ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  const int row = RowOf(g, "245");
  ASSERT_GT(row, 0);
  // The title typed into subfield $a of the expanded field.
  fixture::ClickCell(*view, row, kColGlyph);
  ASSERT_TRUE(IsSubfieldRow(g, row + 1));
  QWidget* edit = fixture::EditByEnter(g, row + 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "A new book");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(Occurrences(db, 245), (std::vector<std::string>{"##^aA new book"}));
  fixture::ClickCell(*view, row, kColContent);
  Choose(*form.Indicator2(), "4 - Number of nonfiling characters");
  view->OnSelchangeIndicator2();
  EXPECT_EQ(g.TextMatrix(row, kColContent), "#4^aA new book");

  view->RunCommand(ui::cmd::kSaveRecord);
  EXPECT_TRUE(prompts.Shown().empty()) << prompts.Shown().front();
  EXPECT_FALSE(view->Session().NewRecord());
  EXPECT_EQ(view->Session().CurrentMfn(), 33);
  view->Session().Database().UnlockRecord();
  const std::string demo = "C:\\cat\\demo\\demo";
  EXPECT_EQ(fixture::FieldOnDisk(demo, 33, 1006), "t");
  EXPECT_EQ(fixture::FieldOnDisk(demo, 33, 245), "#4^aA new book");
  EXPECT_EQ(fixture::FieldOnDisk(demo, 33, 1005), "n");
  EXPECT_EQ(form.LeaderList(1)->WindowText(), "t - Manuscript language material");
}
