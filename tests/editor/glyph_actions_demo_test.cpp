// The glyph actions and the automatic punctuation offscreen on the demo catalogue, with the code
// tables, the name authorities and the punctuation rules of the installation data.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalog_fixture.h"
#include "demo_links_fixture.h"
#include "editor/codigos_dlg.h"
#include "editor/grid_rows.h"
#include "editor/term_lookup_dlg.h"
#include "panel_fixture.h"

namespace {

using fixture::ChooseTab;
using fixture::ClickCell;
using fixture::DemoWithLinks;
using fixture::Occurrences;
using fixture::RowOf;
using namespace grid_rows;

// Works only on an expanded field, whose subfield rows stand directly below it. The scan ends at
// the first row that is not a subfield row, so a code missing here is not taken from the next
// field. 0 means not found, and cannot be mistaken for a hit because the scan starts below the
// field row.
int RowOfSubfield(CMSFlexGrid& g, int fieldRow, char code) {
  for (int r = fieldRow + 1; r < g.Rows() && IsSubfieldRow(g, r); ++r)
    if (g.TextMatrix(r, kColTag) == std::string("   $") + code) return r;
  return 0;
}

TEST(GlyphActionsDemo, PickLanguageCodesIntoOccurrencesOfTheSubfield) {
  DemoWithLinks demo;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = demo.cat.Open();
  ASSERT_NE(view, nullptr);
  CMarcFieldGrid& g = view->Grid();
  const int f = RowOf(g, "041");
  // The subfield rows exist only once the field is expanded, so this click has to come before the
  // search for $a.
  ClickCell(*view, f, kColGlyph);
  const int a = RowOfSubfield(g, f, 'a');
  ASSERT_EQ(g.TextMatrix(a, kColGlyph), "<");
  // The answer is queued before the click that opens the dialog, because the dialog runs inside
  // that click and needs its script by then.
  prompts.ExpectDialog("CCodigosDlg", [](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CCodigosDlg&>(d);
    dialog.InitDialog();
    EXPECT_TRUE(dialog.Picker().Multiple());
    // Found by the start of their descriptions, as the cataloguer types them.
    for (const char* typed : {"fren", "engli"}) {
      dialog.Control<QLineEdit>(CCodigosDlg::kFindDescription)->setText(typed);
      dialog.OnAdd();
    }
    // The list is in code order, not in the order added: "fre" was picked first, yet "eng" stands
    // first, and the field below takes the codes in this order.
    EXPECT_EQ(dialog.Picker().ListEntries(), (std::vector<std::string>{"eng - English", "fre - French"}));
    dialog.Control<QPushButton>(platform::IDOK)->click();
    return dialog.result();
  });
  ClickCell(*view, a, kColGlyph);
  EXPECT_EQ(Occurrences(view->Session().Database(), 41), (std::vector<std::string>{"0#^aeng^afre"}));
  EXPECT_EQ(g.TextMatrix(f, kColContent), "0#^aeng^afre");
  // The first $a row shows only its own occurrence, "eng", although the field now holds two.
  EXPECT_EQ(g.TextMatrix(RowOfSubfield(g, f, 'a'), kColContent), "eng");
  EXPECT_TRUE(view->Session().Modified());
}

TEST(GlyphActionsDemo, LookANameUpInTheLinkedAuthorities) {
  DemoWithLinks demo;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = demo.cat.Open();
  ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  const int f = RowOf(g, "100");
  ClickCell(*view, f, kColGlyph);
  const int a = RowOfSubfield(g, f, 'a');
  ASSERT_EQ(g.TextMatrix(a, kColGlyph), "=");
  prompts.ExpectDialog("CTermLookupDlg", [](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CTermLookupDlg&>(d);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "NAMES");
    // The key goes in as Qt text made from UTF-8, where the accented letter is the two bytes C3
    // A8, while grid and record hold it as the single byte E8. The lower-case "lef" also has to
    // find "Lef".
    dialog.KeyEdit().setText(QString::fromUtf8("lef\xC3\xA8"));
    dialog.OnSearch();
    EXPECT_EQ(dialog.Grid().TextMatrix(0, 0), "Lef\xE8vre, H\xE9l\xE8ne, 1948-");
    dialog.Control<QPushButton>(platform::IDOK)->click();
    return dialog.result();
  });
  ClickCell(*view, a, kColGlyph);
  // The one line shown in the list comes apart again in the record: the name goes to $a with its
  // comma and the year to $d.
  EXPECT_EQ(Occurrences(view->Session().Database(), 100), (std::vector<std::string>{"1#^aLef\xE8vre, H\xE9l\xE8ne,^d1948-"}));
  EXPECT_EQ(g.TextMatrix(RowOfSubfield(g, f, 'a'), kColContent), "Lef\xE8vre, H\xE9l\xE8ne,");
  EXPECT_EQ(g.TextMatrix(RowOfSubfield(g, f, 'e'), kColContent), "");
}

TEST(GlyphActionsDemo, ACommitted245TakesItsPunctuation) {
  DemoWithLinks demo;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = demo.cat.Open();
  ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  const int f = RowOf(g, "245");
  ClickCell(*view, f, kColGlyph);
  // The cell editor is needed as a widget because the keys are sent to it directly; Return then
  // commits the cell.
  QWidget* edit = fixture::EditByEnter(g, RowOfSubfield(g, f, 'b'));
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "una novela");
  QTest::keyClick(edit, Qt::Key_Return);
  // Only "una novela" was typed. The " :" closing $a is there because $b follows, and the " /"
  // closing $b because $c follows.
  EXPECT_EQ(Occurrences(view->Session().Database(), 245),
            (std::vector<std::string>{"13^aLa casa de las buganvillas :^buna novela /^cElena M\xE1rquez Ribera."}));

  // Without $c the remainder of the title ends the field and takes its full stop instead.
  const int c = RowOfSubfield(g, f, 'c');
  // The deletion works on the current cell, so row and column are set on the $c row first.
  g.SetRow(c);
  g.SetCol(kColContent);
  g.DeleteCurrentOccurrence();
  EXPECT_EQ(Occurrences(view->Session().Database(), 245),
            (std::vector<std::string>{"13^aLa casa de las buganvillas :^buna novela."}));
}

TEST(GlyphActionsDemo, RepeatAFieldAndASubfield) {
  DemoWithLinks demo;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = demo.cat.Open();
  ChooseTab(*view, 3);
  CMarcFieldGrid& g = view->Grid();
  const int f = RowOf(g, "650");
  ASSERT_GT(f, 0);
  // Taken before the click, so the expected list can be built from the demo's own occurrences
  // instead of being written out.
  const std::vector<std::string> before = Occurrences(view->Session().Database(), 650);
  ClickCell(*view, f, kColRepeat);
  std::vector<std::string> after = before;
  // Index 1 is the place right after the first occurrence, the one whose row was clicked. That row
  // keeps its number f, since the new one is added below it.
  after.insert(after.begin() + 1, "##");
  EXPECT_EQ(Occurrences(view->Session().Database(), 650), after);
  EXPECT_EQ(g.TextMatrix(f + 1, kColTag), "650");
  EXPECT_EQ(g.TextMatrix(f + 1, kColContent), "##");

  ClickCell(*view, f, kColGlyph);
  const int z = RowOfSubfield(g, f, 'z');
  ASSERT_GT(z, 0);
  // Counted after the expansion, so the one extra row can only come from repeating $z.
  const int rows = g.Rows();
  ClickCell(*view, z, kColRepeat);
  EXPECT_EQ(g.Rows(), rows + 1);
  EXPECT_EQ(g.TextMatrix(z + 1, kColTag), "   $z");
  EXPECT_EQ(g.TextMatrix(z + 1, kColContent), "");
  EXPECT_EQ(g.Row(), z + 1);
  // Typed into, the new row becomes the field's second $z.
  QWidget* edit = fixture::EditByEnter(g, z + 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "Seville");
  QTest::keyClick(edit, Qt::Key_Return);
  // The new $z is stored where its row stands, between "Spain" and $v, and not at the end of the
  // field.
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], "#0^aFamilies^zSpain^zSeville^vFiction.");
}

}  // namespace
