// The glyph actions of the field grid, offscreen on the small catalogue: the manual page, the
// repeats, the code list and the index-term lookup.
#include "editor/glyph_actions.h"

#include <QPushButton>
#include <QTest>

#include "catalog_fixture.h"
#include "db/message_entries.h"
#include "editor/codigos_dlg.h"
#include "editor/grid_cell_edit.h"
#include "editor/grid_rows.h"
#include "editor/term_lookup_dlg.h"
#include "panel_fixture.h"

namespace {

using fixture::Catalog;
using fixture::ChooseTab;
using fixture::ClickCell;
using fixture::GridLines;
using fixture::Occurrences;
using fixture::RowOf;
using namespace grid_rows;

// Clicks OK on one of our dialogs and gives its answer.
int PressOk(ui::CDialogBase& dialog) {
  // The dialog must have been initialised by the caller. The result is read after the click, since
  // the click sets it, and is handed back as the answer of the scripted dialog.
  dialog.Control<QPushButton>(platform::IDOK)->click();
  return dialog.result();
}

// Picks the codes in the code-list picker, each by its code, then OK.
std::function<int(platform::ModalDialog&)> PickInPicker(std::vector<std::string> codes) {
  // The codes are captured by copy because the function runs later, when a click opens the picker
  // and the parameter is long gone.
  return [codes](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CCodigosDlg&>(d);
    dialog.InitDialog();
    for (const std::string& code : codes) {
      // The search begins at row 1, unlike the lookup dialog, whose entries are read from row 0. A
      // code that is not listed adds nothing, and the test then fails on the field's content.
      for (int r = 1; r < dialog.Grid().Rows(); ++r) {
        if (dialog.Grid().TextMatrix(r, 0) != code) continue;
        // OnAdd() takes the current row, so the row has to be set first.
        dialog.Grid().SetRow(r);
        dialog.OnAdd();
      }
    }
    return PressOk(dialog);
  };
}

TEST(GlyphActions, ManualPageOfTheFieldUnderTheManualBase) {
  Catalog cat;
  DbProfile().MANUAL = "C:\\manual\\";
  Messages().SetText(230, "No manual page.");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  // A page that is not there is named by its path and not handed to the desktop.
  Messages().SetText(msg::kHelpPageMissing, "Missing page:");
  // The expected path is the base joined to the field's page name. It is checked for existence
  // before the desktop is asked to open it.
  prompts.ExpectMessage("Missing page:\nC:\\manual\\b001.htm");
  ClickCell(*view, RowOf(g, "001"), kColManual);
  // The temporary directory's "c" folder stands in for drive C:, so writing this file makes the
  // same click succeed that was refused above.
  cat.tmp.Write("c/manual/b001.htm", "<html></html>");
  prompts.ExpectOpenDocument("C:\\manual\\b001.htm");
  ClickCell(*view, RowOf(g, "001"), kColManual);
  prompts.ExpectMessage("No manual page.");
  ClickCell(*view, RowOf(g, "005"), kColManual);
  // An expected message or document that did not come would otherwise go unnoticed, so the queue
  // must be empty at the end.
  EXPECT_TRUE(prompts.AllConsumed());
}

// Three occurrences, so that repeating the middle one shows that the new one goes after it and not
// to the end of the field.
const char* kThreeSubjects = R"(1006 a
245 10^aSubjects
650 #0^aOne
650 #0^aTwo
650 #0^aThree
)";

TEST(GlyphActions, RepeatAFieldAfterTheClickedOccurrence) {
  Catalog cat(kThreeSubjects);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  CMarcFieldGrid& g = view->Grid();
  CTyxoDatabase& db = view->Session().Database();
  // Row 2 holds "Two", so the new occurrence becomes row 3 and "Three" moves down to row 4.
  ClickCell(*view, 2, kColRepeat);
  EXPECT_EQ(Occurrences(db, 650), (std::vector<std::string>{"#0^aOne", "#0^aTwo", "##", "#0^aThree"}));
  EXPECT_EQ(g.TextMatrix(3, kColContent), "##");
  EXPECT_EQ(g.Row(), 3);
  // The session's highlighted row and the colour in the grid are kept separately and must agree on
  // the new row.
  EXPECT_EQ(view->Session().Roles().highlighted, 3);
  EXPECT_EQ(fixture::CellBack(g, 3, kColContent), kHighlight);
  EXPECT_TRUE(view->Session().Modified());

  // While an occurrence holds only its indicators, no other is added.
  ClickCell(*view, 1, kColRepeat);
  // The "##" from the first repeat is still waiting to be filled, so repeating "One" is refused as
  // well, although its own text is not empty. The count stays at 4.
  EXPECT_EQ(Occurrences(db, 650).size(), 4u);
}

TEST(GlyphActions, RepeatAFieldShownAsAnEmptyRowAddsItsFirstOccurrence) {
  Catalog cat(kThreeSubjects);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  const int row = RowOf(g, "500");
  ASSERT_GT(row, 0);
  // The row is on show while the record has no 500 at all, which is the case this test needs.
  ASSERT_EQ(view->Session().Database().GetOccurrenceCount(500), 0);
  ClickCell(*view, row, kColRepeat);
  EXPECT_EQ(Occurrences(view->Session().Database(), 500), (std::vector<std::string>{"##"}));
  // The search for a second 500 row gives 0, meaning none: the occurrence fills the empty row
  // already shown instead of adding another below it.
  EXPECT_EQ(RowOf(g, "500", 2), 0);
  EXPECT_EQ(g.Row(), row);
}

TEST(GlyphActions, RepeatASubfieldAddsOneEmptyRowOfItsCode) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  CMarcFieldGrid& g = view->Grid();
  ClickCell(*view, 1, kColGlyph);  // 650 Whales expanded: $a, $v, $x
  // The expanded field has $a in row 2, $v in row 3 and $x in row 4. The repeated $v takes row 4
  // and pushes $x to row 5.
  ClickCell(*view, 3, kColRepeat);
  EXPECT_EQ(GridLines(g), (std::vector<std::string>{"650|Subject|#0^aWhales^vFiction.", "   $a|    Topical term|Whales",
                                                    "   $v|    Form subdivision|Fiction.", "   $v|    Form subdivision|",
                                                    "   $x|    General subdivision|", "650|Subject|#0^aSea stories.",
                                                    "990|Local note|##^aeng"}));
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(view->Session().Roles().current, 4);
  // An empty subfield row is in the grid only. The record is untouched until something is typed,
  // so it does not count as modified.
  EXPECT_FALSE(view->Session().Modified());
  // An empty row of the code is there already: nothing more.
  ClickCell(*view, 3, kColRepeat);
  // Row 5 is the $x row, itself still empty, and is refused for the same reason as $v with its
  // empty row 4. The seven lines stay as they were.
  ClickCell(*view, 5, kColRepeat);
  EXPECT_EQ(GridLines(g).size(), 7u);

  // Expanding the next field finds it where it is once the rows of the first are dropped.
  ClickCell(*view, 6, kColGlyph);
  EXPECT_EQ(view->Session().Roles().expandedRow, 2);
  EXPECT_EQ(g.TextMatrix(2, kColContent), "#0^aSea stories.");
  EXPECT_EQ(g.TextMatrix(3, kColContent), "Sea stories.");
}

// A blank line ends a record, so these are three records and give three rows in the picker, with
// the code from field 2 in its first column.
const char* kLanguages = R"(1 LANG
2 eng
3 English

1 LANG
2 fre
3 French

1 LANG
2 ger
3 German
)";

TEST(GlyphActions, CodeListOnAFieldRowActsOnItsFirstSubfieldDefinition) {
  Catalog cat;
  fixture::LinkCodeTable(cat, "CODES", "codes", kLanguages);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  const int row = RowOf(g, "041");
  // The glyph is already on the field row, so the list can be opened without expanding the field.
  ASSERT_EQ(g.TextMatrix(row, kColGlyph), "<");
  std::string caption;
  prompts.ExpectDialog("CCodigosDlg", [&](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CCodigosDlg&>(d);
    dialog.InitDialog();
    caption = dialog.windowTitle().toStdString();
    EXPECT_EQ(dialog.Picker().Rows().size(), 3u);
    return PickInPicker({"ger"})(d);
  });
  ClickCell(*view, row, kColGlyph);
  EXPECT_EQ(caption, "Language");
  // The chosen code replaces the former content and is stored bare, with neither indicators nor a
  // subfield mark.
  EXPECT_EQ(Occurrences(view->Session().Database(), 41), (std::vector<std::string>{"ger"}));
  EXPECT_EQ(g.TextMatrix(row, kColContent), "ger");
  EXPECT_TRUE(view->Session().Modified());

  // Cancel changes nothing.
  prompts.ExpectDialog("CCodigosDlg", [](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CCodigosDlg&>(d);
    dialog.InitDialog();
    dialog.Grid().SetRow(1);
    // A code is added before cancelling, to show that even a filled selection is dropped.
    dialog.OnAdd();
    dialog.Control<QPushButton>(platform::IDCANCEL)->click();
    return dialog.result();
  });
  ClickCell(*view, row, kColGlyph);
  EXPECT_EQ(Occurrences(view->Session().Database(), 41), (std::vector<std::string>{"ger"}));
}

// A code-list subfield with "notype:" takes no typing: Enter on its row opens the picker.
TEST(GlyphActions, EnterOnANoTypeCodeListRowOpensThePicker) {
  Catalog cat;
  fixture::LinkCodeTable(cat, "CODES", "codes", kLanguages);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  // The option is set in the open session's own dictionary, before the key is pressed, because the
  // Enter key's handling depends on it.
  for (FieldDef& d : view->Session().Dictionary().Entries())
    if (d.tag == "041") d.subfields[0].options = "notype:";
  CMarcFieldGrid& g = view->Grid();
  const int row = RowOf(g, "041");
  prompts.ExpectDialog("CCodigosDlg", PickInPicker({"fre"}));
  g.SetRow(row);
  g.SetCol(kColContent);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Return);
  // The picker need not have opened by the time keyClick() returns, so the check polls while
  // events are processed, for two seconds at most.
  QTRY_VERIFY_WITH_TIMEOUT(prompts.AllConsumed(), 2000);
  // Enter must not also have opened the cell's text editor behind the picker.
  EXPECT_FALSE(g.CellEditor()->isVisible());
  EXPECT_EQ(Occurrences(view->Session().Database(), 41), (std::vector<std::string>{"fre"}));
}

TEST(GlyphActions, ATableThatNamesNoLinkedDatabaseLeavesThePreviousRow) {
  Catalog cat;
  Messages().SetText(240, "Not linked.");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  ClickCell(*view, 1, kColGlyph);
  // This click makes row 3 the previous row, a value distinct from row 2 that is clicked next. If
  // the failed lookup counted as a move, the last checks would show it.
  ClickCell(*view, 3, kColContent);
  ASSERT_EQ(view->Session().Roles().previous, 3);
  prompts.ExpectMessage("Not linked.");
  ClickCell(*view, 2, kColGlyph);  // $a: an index lookup in TERMS
  EXPECT_EQ(view->Session().Roles().previous, 3);
  EXPECT_FALSE(view->Session().Modified());
}

// A subject authority: field 1 the whole 650 the lookup gives, indexed as "TERM" + its $a.
const char* kTerms = R"(1 #0^aWhalers^vHistory.

1 #0^aWhaling
)";

// The first rule applies to $a of 650 when a $v comes next, and its # stands for a blank:
// "Whalers" is shown as "Whalers --".
const char* kSubjectPunctuation = R"(1 650a
2 ^nv^p#--
2 ^n_^p.
)";

TEST(GlyphActions, IndexLookupFillsTheFieldAndPunctuatesItsRowsOnly) {
  Catalog cat;
  fixture::MakeDatabase(cat.tmp, "c/codes/terms", kTerms);
  cat.tmp.Write("c/codes/terms.fst", "1 0 |TERM|v1^a");
  // The index is built from the selection file, so that file has to be written before this step.
  // Without the index the lookup would find no terms.
  fixture::Tyxo({"reindex", cat.tmp.Path() + "/c/codes/terms"});
  DbProfile().linked.push_back({"TERMS", "C:\\CODES\\TERMS"});
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/punct", kSubjectPunctuation);
  // Linked databases and punctuation are both part of the profile and are set here before the
  // catalogue is opened.
  DbProfile().DOTS = "C:\\cat\\biblio\\quorvel\\punct";
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  CMarcFieldGrid& g = view->Grid();
  ClickCell(*view, 1, kColGlyph);
  std::string shown;
  prompts.ExpectDialog("CTermLookupDlg", [&](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CTermLookupDlg&>(d);
    dialog.InitDialog();
    shown = dialog.Grid().TextMatrix(0, 0) + "|" + dialog.Grid().TextMatrix(1, 0);
    // No row is selected, so OK takes the current first entry, "Whalers".
    return PressOk(dialog);
  });
  ClickCell(*view, 2, kColGlyph);
  EXPECT_EQ(shown, "Whalers, History.|Whaling");
  // The lookup replaces the whole first 650, so $v comes from the authority too. The stored text
  // has no " --", and the second 650 is left alone.
  EXPECT_EQ(Occurrences(view->Session().Database(), 650),
            (std::vector<std::string>{"#0^aWhalers^vHistory.", "#0^aSea stories."}));
  EXPECT_EQ(g.TextMatrix(1, kColContent), "#0^aWhalers^vHistory.");
  // The punctuation shows in the row's cell only. The content kept for the row, checked below,
  // stays "Whalers", so the dashes do not get into the record.
  EXPECT_EQ(g.TextMatrix(2, kColContent), "Whalers --");
  EXPECT_EQ(g.TextMatrix(3, kColContent), "History.");
  EXPECT_EQ(view->Session().Rows()[1].content, "Whalers");
  // The click ran again on the field row's content.
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(view->Session().Roles().current, 1);
  EXPECT_TRUE(view->Session().Modified());

  // Cancel changes nothing.
  prompts.ExpectDialog("CTermLookupDlg", [](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CTermLookupDlg&>(d);
    dialog.InitDialog();
    dialog.Control<QPushButton>(platform::IDCANCEL)->click();
    return dialog.result();
  });
  // The field is still expanded after the first lookup, so row 2 is $a again and opens the same
  // dialog.
  ClickCell(*view, 2, kColGlyph);
  EXPECT_EQ(Occurrences(view->Session().Database(), 650)[0], "#0^aWhalers^vHistory.");
}

}  // namespace
