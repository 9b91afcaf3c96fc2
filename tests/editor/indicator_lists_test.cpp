// The indicator lists: their items, state and selection for field definitions of each kind
// (without widgets), and on a catalogue in a temporary folder the lists of a clicked row, a
// subfield row, a row without a matching definition, and a choice rewriting the right
// occurrence of its field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "catalog_fixture.h"
#include "panel_fixture.h"
#include "db/field_dictionary.h"
#include "editor/indicator_lists.h"
#include "editor/marc_field_grid.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "platform/prompts.h"

using fixture::Catalog;
using fixture::Choose;
using fixture::Items;
using fixture::RowOf;
using fixture::ClickCell;
using fixture::Occurrences;
using indicator_lists::List;
using namespace grid_rows;

namespace {

constexpr const char* kBlankItem = "# - Blank (undefined)";
constexpr const char* kBlankStart = "#";

// A definition whose indicators have the values given as value/text pairs (database text as the
// field definition table holds it).
FieldDef Definition(const std::vector<std::pair<std::string, std::string>>& first,
                    const std::vector<std::pair<std::string, std::string>>& second) {
  FieldDef d;
  d.tag = "245";
  d.indicator1Count = ExpandIndicatorValues(first, d.indicator1);
  d.indicator2Count = ExpandIndicatorValues(second, d.indicator2);
  return d;
}

void SetBlankMessages() {
  Messages().SetText(340, kBlankStart);
  Messages().SetText(350, kBlankItem);
}

}  // namespace

// Items, state and selection by the definition's values and the field's content.
TEST(IndicatorLists, ItemsAndSelection) {
  const FieldDef title = Definition({{"0", "No added entry"}, {"1", "Added entry"}}, {{"0-2", "Nonfiling"}});
  const FieldDef blankDefined = Definition({{"#", "Undefined"}}, {{"#", "Undefined"}, {"4", "Four"}});
  const FieldDef none = Definition({{"?", ""}}, {{"0", "Zero"}});
  struct Case {
    const FieldDef* d;
    const char* content;
    std::vector<std::string> items1;
    List::Select select1;
    const char* text1;
    bool enabled2;
    List::Select select2;
    const char* text2;
  };
  const Case cases[] = {
      // The field's characters select their items; values without "#" get the blank item.
      {&title, "10^aTitle", {"0 - No added entry", "1 - Added entry", kBlankItem}, List::Select::Item,
       "1 - Added entry", true, List::Select::Item, "0 - Nonfiling"},
      // "#" as the current character, or nothing matching, selects the first of the sorted list.
      {&title, "#7^aTitle", {"0 - No added entry", "1 - Added entry", kBlankItem}, List::Select::First, "", true,
       List::Select::First, ""},
      // Content of one character: no current characters.
      {&title, "1", {"0 - No added entry", "1 - Added entry", kBlankItem}, List::Select::First, "", true,
       List::Select::First, ""},
      // A defined "#" gives no blank item of the message table.
      {&blankDefined, "#4^a", {"# - Undefined"}, List::Select::First, "", true, List::Select::Item, "4 - Four"},
      // A first indicator without values: only the blank item, selected by its beginning, and
      // the list disabled; the second list is still enabled.
      {&none, "#0^a", {kBlankItem}, List::Select::Prefix, kBlankStart, true, List::Select::Item, "0 - Zero"},
  };
  for (const Case& c : cases) {
    const indicator_lists::Lists lists = indicator_lists::ForField(c.d, c.content, kBlankItem, kBlankStart);
    EXPECT_EQ(lists.first.items, c.items1) << c.content;
    EXPECT_EQ(lists.first.enabled, c.d != &none) << c.content;
    EXPECT_EQ(lists.first.select, c.select1) << c.content;
    EXPECT_EQ(lists.first.selectText, c.text1) << c.content;
    EXPECT_EQ(lists.second.enabled, c.enabled2) << c.content;
    EXPECT_EQ(lists.second.select, c.select2) << c.content;
    EXPECT_EQ(lists.second.selectText, c.text2) << c.content;
  }
  EXPECT_EQ(indicator_lists::ForField(&title, "10", kBlankItem, kBlankStart).second.items,
            (std::vector<std::string>{"0 - Nonfiling", "1 - Nonfiling", "2 - Nonfiling", kBlankItem}));
  // No definition: both lists empty and disabled.
  const indicator_lists::Lists nothing = indicator_lists::ForField(nullptr, "10^a", kBlankItem, kBlankStart);
  EXPECT_TRUE(nothing.first.items.empty());
  EXPECT_FALSE(nothing.first.enabled);
  EXPECT_TRUE(nothing.second.items.empty());
  EXPECT_FALSE(nothing.second.enabled);
}

// Clicking 245 fills both lists; choosing 4 in the second writes 14 into the grid and the record;
// a subfield row keeps the lists; the header row disables them.
TEST(IndicatorLists, ClickedFieldAndChoice) {
  Catalog cat;
  SetBlankMessages();
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  fixture::ChooseTab(*view, 1);
  CMSFlexGrid& g = view->Grid();
  const int row = RowOf(g, "245");
  ASSERT_GT(row, 0);
  ClickCell(*view, row, kColContent);
  CSortedCombo& first = *view->Form().Indicator1();
  CSortedCombo& second = *view->Form().Indicator2();
  EXPECT_EQ(Items(first), (std::vector<std::string>{kBlankItem, "0 - No added entry", "1 - Added entry"}));
  EXPECT_EQ(first.WindowText(), "1 - Added entry");
  EXPECT_EQ(second.GetCount(), 11);
  EXPECT_EQ(second.WindowText(), "0 - Nonfiling characters");
  EXPECT_TRUE(first.isEnabled());
  EXPECT_TRUE(second.isEnabled());

  Choose(second, "4 - Nonfiling characters");
  view->OnSelchangeIndicator2();
  const std::string text = "14^aMoby Dick :^bor the whale /^cHerman Melville.";
  EXPECT_EQ(g.TextMatrix(row, kColContent), text);
  EXPECT_EQ(Occurrences(view->Session().Database(), 245), (std::vector<std::string>{text}));
  EXPECT_TRUE(view->Session().Modified());

  // Its subfield rows keep both lists and their selections.
  ClickCell(*view, row, kColGlyph);
  ASSERT_TRUE(IsSubfieldRow(g, row + 1));
  ClickCell(*view, row + 2, kColContent);
  EXPECT_EQ(first.WindowText(), "1 - Added entry");
  EXPECT_EQ(second.WindowText(), "4 - Nonfiling characters");
  EXPECT_TRUE(first.isEnabled());
  // From a subfield row the choice goes to its field.
  Choose(first, "0 - No added entry");
  view->OnSelchangeIndicator1();
  EXPECT_EQ(Occurrences(view->Session().Database(), 245),
            (std::vector<std::string>{"04^aMoby Dick :^bor the whale /^cHerman Melville."}));

  ClickCell(*view, 0, kColContent);
  EXPECT_FALSE(first.isEnabled());
  EXPECT_FALSE(second.isEnabled());
  EXPECT_EQ(first.GetCount(), 3);
}

// A field whose first indicator has no values leaves its list disabled on the field row and on
// its subfield rows; a row whose tag and type code match no definition empties both lists.
TEST(IndicatorLists, DisabledAndUndefined) {
  Catalog cat("1006 a\n1 X1\n8 830101s2001    xx            000 0 eng d\n245 10^aTitle\n", false);
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fdt21",
                        std::string(fixture::kFdt21) +
                            "\n001 246\n002 Only a second indicator\n005 1\n006 1\n015 ^n?\n016 ^n0^tZero\n020 0\n"
                            "100 ^ca^nTitle^o1^r0^l0^w0\n");
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fmt21", "200 ALL\n201 ^1008BK\n201 ^1245\n201 ^1246\n");
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/pft21", "");
  fixture::SetProfile("BIBLIO", "ALL");
  SetBlankMessages();
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CMSFlexGrid& g = view->Grid();
  CSortedCombo& first = *view->Form().Indicator1();
  CSortedCombo& second = *view->Form().Indicator2();
  fixture::ChooseTab(*view, 2);
  const int row = RowOf(g, "246");
  ASSERT_GT(row, 0);
  ClickCell(*view, row, kColContent);
  EXPECT_FALSE(first.isEnabled());
  EXPECT_TRUE(second.isEnabled());
  ClickCell(*view, row, kColGlyph);
  ASSERT_TRUE(IsSubfieldRow(g, row + 1));
  ClickCell(*view, row + 1, kColContent);
  EXPECT_FALSE(first.isEnabled());
  EXPECT_TRUE(second.isEnabled());

  fixture::ChooseTab(*view, 0);
  const int fixed = RowOf(g, "008");
  ASSERT_GT(fixed, 0);
  view->Session().FixedCodes().Set("008", "ZZ");
  ClickCell(*view, fixed, kColContent);
  EXPECT_EQ(first.GetCount(), 0);
  EXPECT_EQ(second.GetCount(), 0);
  EXPECT_FALSE(first.isEnabled());
  EXPECT_FALSE(second.isEnabled());
}

// With the second of three 650 fields expanded, a first indicator chosen on the third rewrites
// occurrence 3; a choice on the header row does nothing.
TEST(IndicatorLists, RightOccurrenceOfAnExpandedField) {
  Catalog cat("1006 a\n245 10^aTitle\n650 #0^aFirst\n650 #0^aSecond^xSub\n650 #0^aThird\n");
  SetBlankMessages();
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  fixture::ChooseTab(*view, 2);
  CMSFlexGrid& g = view->Grid();
  ClickCell(*view, RowOf(g, "650", 2), kColGlyph);
  const int third = RowOf(g, "650", 3);
  ASSERT_GT(third, RowOf(g, "650", 2) + 1);
  ClickCell(*view, third, kColContent);
  Choose(*view->Form().Indicator1(), "0 - No level");
  view->OnSelchangeIndicator1();
  EXPECT_EQ(Occurrences(view->Session().Database(), 650),
            (std::vector<std::string>{"#0^aFirst", "#0^aSecond^xSub", "00^aThird"}));
  EXPECT_EQ(g.TextMatrix(third, kColContent), "00^aThird");

  const int length = view->Session().Database().GetRecordLength();
  CRecordSession::IndicatorChange none = view->Session().ChooseIndicator(0, 1, '1');
  EXPECT_EQ(none.fieldRow, 0);
  EXPECT_EQ(view->Session().Database().GetRecordLength(), length);
}

// F3 and F4 in the field grid drop down the first and the second list when it has items; an
// empty list is left closed.
TEST(IndicatorLists, F3AndF4OpenTheLists) {
  Catalog cat;
  SetBlankMessages();
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.OpenActive();
  ASSERT_NE(view, nullptr);
  fixture::ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  CSortedCombo& first = *view->Form().Indicator1();
  CSortedCombo& second = *view->Form().Indicator2();
  ClickCell(*view, RowOf(g, "245"), kColContent);
  struct Case {
    Qt::Key key;
    CSortedCombo* list;
  };
  for (const Case& c : {Case{Qt::Key_F3, &first}, Case{Qt::Key_F4, &second}}) {
    g.setFocus();
    QTest::keyClick(&g, c.key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.list->view()->isVisible(); }, 2000)) << c.key;
    c.list->hidePopup();
  }

  fixture::ChooseTab(*view, 0);
  view->Session().FixedCodes().Set("008", "ZZ");
  ClickCell(*view, RowOf(g, "008"), kColContent);
  ASSERT_EQ(first.GetCount(), 0);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_F3);
  QTest::qWait(50);
  EXPECT_FALSE(first.view()->isVisible());
}

// At the opening the lists are those of the first row: 001 has no indicator values.
TEST(IndicatorLists, OpeningShowsTheFirstRowsLists) {
  Catalog cat;
  SetBlankMessages();
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Grid().TextMatrix(1, kColTag), "001");
  EXPECT_FALSE(view->Form().Indicator1()->isEnabled());
  EXPECT_FALSE(view->Form().Indicator2()->isEnabled());
  EXPECT_EQ(Items(*view->Form().Indicator1()), (std::vector<std::string>{kBlankItem}));
}
