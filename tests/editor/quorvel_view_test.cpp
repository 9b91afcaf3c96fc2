// The record view on catalogues built in a temporary folder: opening, the definition databases
// check, worksheets chosen by condition and by WKST=, tabs and rows with their glyphs and
// colours, deleted and locked records, the start procedure, stored-format references, field
// validation on leaving a row, the expansion glyph and the change log's "Opened" line.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/record_form.h"
#include "editor/sorted_combo.h"
#include "editor/tab_ctrl.h"
#include "platform/prompts.h"
#include "ui/command_ids.h"

using fixture::Catalog;
using fixture::CellBack;
using fixture::ChooseTab;
using fixture::ChooseWorksheet;
using fixture::ClickCell;
using fixture::Occurrences;
using fixture::GridLines;
using namespace grid_rows;

namespace {

const char* kOpenedLine = "[CAT01];[BIBLIO];[Opened];[1];20261218 093005\r\n";


std::string FontOf(CMSFlexGrid& g, int row, int col) {
  int r = g.Row(), c = g.Col();
  g.SetRow(row);
  g.SetCol(col);
  std::string font = g.CellFontName();
  g.SetRow(r);
  g.SetCol(c);
  return font;
}




int RowsWithTag(CQuorvelView& view, const std::string& tag) {
  std::vector<std::string> lines = GridLines(view.Grid());
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(tag + "|", 0) == 0; }));
}

}  // namespace

// A book as MFN 1: the BOOKS worksheet by its condition, its three tabs, the rows of the first
// tab with the worksheet's labels, the first row highlighted, MFN 1 locked, "Opened" logged.
TEST(RecordView, OpensOnMfnOneWithTheWorksheetItsConditionChooses) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CRecordForm& form = view->Form();
  EXPECT_EQ(form.WorksheetList()->WindowText(), "BOOKS");
  EXPECT_EQ(view->Session().WorksheetIndex(), 0);  // the cataloguer's choice is still no worksheet
  EXPECT_EQ(form.MfnBox()->WindowText(), "1");
  EXPECT_EQ(form.MfnBox()->BackColor(), kMfnNormal);
  EXPECT_EQ(form.RecordCountBox()->WindowText(), "4");
  EXPECT_EQ(form.CaptionBox()->WindowText(), "Worksheet:");
  ASSERT_EQ(form.Tabs()->ItemCount(), 3);
  EXPECT_EQ(form.Tabs()->ItemText(0), "Control");
  EXPECT_EQ(form.Tabs()->ItemText(2), "Subjects");
  EXPECT_EQ(form.Tabs()->CurFocus(), 0);
  EXPECT_EQ(GridLines(view->Grid()),
            (std::vector<std::string>{"001|Control number|QRV000001", "005|Latest transaction|",
                                      "008|Fixed-length data elements|830101s2001    xx            000 0 eng d",
                                      "020|ISBN|##^a9780000000002^qbad", "041|Language|0#^aeng^afre"}));
  EXPECT_EQ(view->Session().Roles().highlighted, 1);
  EXPECT_EQ(CellBack(view->Grid(), 1, kColName), kHighlight);
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "Given at the first save.");
  EXPECT_EQ(view->Form().ContentLength()->TextMatrix(0, 0), "9");
  EXPECT_FALSE(view->Session().Deleted());
  EXPECT_EQ(cat.LogText(), kOpenedLine);

  // MFN 1 is locked by the view: another reader cannot lock it.
  CTyxoDatabase other;
  other.Open("C:\\cat\\biblio\\biblio");
  EXPECT_EQ(other.Read(1, true), -602);
  other.Close();
}

// The worksheet list: the entry for no worksheet first, then the names in order.
TEST(RecordView, WorksheetListOrder) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CSortedCombo* list = view->Form().WorksheetList();
  std::vector<std::string> items;
  for (int i = 0; i < list->GetCount(); ++i) items.push_back(list->GetLBText(i));
  EXPECT_EQ(items, (std::vector<std::string>{"(no worksheet)", "BOOKS", "BRIEF", "MUSIC"}));

  // The cataloguer's choice in the list applies the worksheet: BRIEF's labels and default tabs.
  list->setCurrentIndex(2);
  emit list->activated(2);
  EXPECT_EQ(view->Session().WorksheetIndex(), 2);
  EXPECT_EQ(view->Form().Tabs()->ItemCount(), 10);
  ChooseTab(*view, 2);
  EXPECT_EQ(GridLines(view->Grid()), (std::vector<std::string>{"245|Brief title|10^aMoby Dick :^bor the whale /^cHerman Melville."}));
}

// Clicks on the grid and the tabs reach the view: a tab click shows its rows, a click on a
// "±" expands the field.
TEST(RecordView, MouseClicksOnTabsAndGrid) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cat.window.get()));
  QTabBar* bar = view->Form().Tabs()->TabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return RowsWithTag(*view, "245") == 1; }));
  CMarcFieldGrid& g = view->Grid();
  ASSERT_EQ(g.TextMatrix(1, kColTag), "245");
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(1, kColGlyph).center());
  EXPECT_TRUE(view->Session().Roles().expansionActive);
  EXPECT_EQ(g.TextMatrix(2, kColTag), "   $a");
}

// The glyphs and colours of the rows under each tab.
TEST(RecordView, RowsUnderEachTabWithGlyphsAndColours) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CMarcFieldGrid& g = view->Grid();
  struct Glyphs {
    const char* manual;
    const char* glyph;
    const char* font;
    const char* repeat;
  };
  // Tab 0: 001 typed, 005 fixed-length (typed), 008 fixed-length, 020 with subfields and
  // repeatable, 041 from a code list.
  const Glyphs control[] = {{"?", "4", "Webdings", ""},
                            {"?", "4", "Webdings", ""},
                            {"?", "4", "Webdings", ""},
                            {"?", "\xB1", "Arial", "%"},
                            {"?", "<", "Wingdings", ""}};
  for (int r = 1; r <= 5; ++r) {
    const Glyphs& want = control[r - 1];
    EXPECT_EQ(g.TextMatrix(r, kColManual), want.manual) << r;
    EXPECT_EQ(g.TextMatrix(r, kColGlyph), want.glyph) << r;
    EXPECT_EQ(FontOf(g, r, kColGlyph), want.font) << r;
    EXPECT_EQ(g.TextMatrix(r, kColRepeat), want.repeat) << r;
    EXPECT_EQ(CellBack(g, r, kColManual), kManualBack) << r;
    EXPECT_EQ(CellBack(g, r, kColGlyph), kGlyphBack) << r;
    EXPECT_EQ(CellBack(g, r, kColRepeat), kRepeatBack) << r;
    EXPECT_EQ(CellBack(g, r, kColContent), r == 1 ? kHighlight : kWhite) << r;
  }

  ChooseTab(*view, 1);
  EXPECT_EQ(GridLines(g), (std::vector<std::string>{"245|Title|10^aMoby Dick :^bor the whale /^cHerman Melville.",
                                                    "500|Note|##"}));
  EXPECT_EQ(g.TextMatrix(2, kColRepeat), "%");

  ChooseTab(*view, 2);
  EXPECT_EQ(GridLines(g), (std::vector<std::string>{"650|Subject|#0^aWhales^vFiction.", "650|Subject|#0^aSea stories.",
                                                    "990|Local note|##^aeng"}));
  EXPECT_EQ(view->Session().Roles().highlighted, 1);
  EXPECT_EQ(CellBack(g, 1, kColName), kHighlight);
  EXPECT_EQ(CellBack(g, 2, kColName), kWhite);
}

// The start procedure runs on every rebuild but one for a tab change; its literal text keeps
// its case ("^aeng" stays lower case).
TEST(RecordView, StartProcedureRunsOnRebuildsButNotOnATabChange) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  const int opened = view->Session().Database().GetOccurrenceCount(990);
  EXPECT_EQ(opened, 1);
  ChooseTab(*view, 2);
  ChooseTab(*view, 0);
  ChooseTab(*view, 2);
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(990), opened);
  EXPECT_EQ(RowsWithTag(*view, "990"), opened);
  ChooseWorksheet(*view, "BOOKS");
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(990), opened + 1);
  view->Session().BuildRows();
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(990), opened + 2);
  char buffer[64] = {};
  view->Session().Database().GetField(990, 0, 1, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "^aeng");
}

// A record no worksheet's condition takes, with WKST=BRIEF: BRIEF is applied at opening and its
// stored start procedure, named "@addnote" in lower case, runs.
TEST(RecordView, WkstWorksheetAndAStoredStartProcedureWhateverItsCase) {
  Catalog cat("1006 z\n245 00^aA map\n");
  fixture::SetProfile("BIBLIO", "BRIEF");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "BRIEF");
  EXPECT_EQ(view->Session().WorksheetIndex(), 2);
  EXPECT_EQ(view->Session().StartProcedure(), "'a500|##^aAdded by the stored start procedure|'");
  EXPECT_EQ(view->Form().Tabs()->ItemCount(), 10);
  ChooseTab(*view, 2);
  EXPECT_EQ(GridLines(view->Grid()), (std::vector<std::string>{"245|Brief title|00^aA map"}));
  ChooseTab(*view, 5);
  std::vector<std::string> rows = GridLines(view->Grid());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "500|Brief note|##^aAdded by the stored start procedure");
}

// No worksheet takes the record and none was chosen: every field of the dictionary shows, under
// the default tabs, and the list shows the entry for no worksheet.
TEST(RecordView, NoWorksheetQualifiesShowsEveryField) {
  Catalog cat("1006 z\n245 00^aA map\n500 ##^aNote\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(view->Form().WorksheetList()->GetCurSel(), 0);
  ASSERT_EQ(view->Form().Tabs()->ItemCount(), 10);
  EXPECT_EQ(view->Form().Tabs()->ItemText(2), "       2XX        ");
  ChooseTab(*view, 2);
  EXPECT_EQ(GridLines(view->Grid()), (std::vector<std::string>{"245|Title statement|00^aA map"}));
  ChooseTab(*view, 0);
  // The dictionary's own labels; of the two 008 definitions, the one first in dictionary order
  // (music: a tag equal to an earlier one goes before it) gives the code.
  std::vector<std::string> rows = GridLines(view->Grid());
  EXPECT_EQ(rows, (std::vector<std::string>{"001|Control number|", "005|Latest transaction|",
                                            "008|Fixed-length data (music)|", "020|ISBN|##", "041|Language code|##"}));
  EXPECT_TRUE(view->Session().StartProcedure().empty());
}

// A score as MFN 1: MUSIC by condition, the default tabs, the 008 of music.
TEST(RecordView, FixedFieldCodeOfTheWorksheet) {
  Catalog cat("1006 c\n8 900101s1990\n245 00^aSonatas\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "MUSIC");
  EXPECT_EQ(view->Session().FixedCodes().CodeOf("008"), "MU");
  EXPECT_EQ(GridLines(view->Grid()), (std::vector<std::string>{"008|Fixed-length data (music)|900101s1990"}));
  // Choosing BRIEF afterwards keeps the code of 008.
  ChooseWorksheet(*view, "BRIEF");
  EXPECT_EQ(view->Session().FixedCodes().CodeOf("008"), "MU");
}

TEST(RecordView, DeletedRecordLook) {
  Catalog cat("1006 a\n245 10^aWithdrawn\n%deleted\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_TRUE(view->Session().Deleted());
  EXPECT_FALSE(view->Session().NotDeleted());
  EXPECT_FALSE(view->Form().Indicator1()->isEnabled());
  EXPECT_FALSE(view->Form().Indicator2()->isEnabled());
  ChooseTab(*view, 1);
  CMarcFieldGrid& g = view->Grid();
  ASSERT_EQ(GridLines(g), (std::vector<std::string>{"245|Title|10^aWithdrawn", "500|Note|##"}));
  for (int r = 1; r <= 2; ++r)
    for (int c = kColTag; c <= kColContent; ++c) EXPECT_EQ(CellBack(g, r, c), kDeletedGrey) << r << c;
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "This record is deleted.");
  EXPECT_EQ(view->Session().Roles().current, 0);

  // The window enables Undelete and not Delete.
  CChildFrame* frame = cat.Template().FrameOf(view->Document());
  ui::CmdUI del(ui::cmd::kDeleteRecord), undel(ui::cmd::kUndeleteRecord);
  ASSERT_TRUE(frame->RunUpdate(ui::cmd::kDeleteRecord, del));
  ASSERT_TRUE(frame->RunUpdate(ui::cmd::kUndeleteRecord, undel));
  EXPECT_FALSE(del.Enabled());
  EXPECT_TRUE(undel.Enabled());
}

TEST(RecordView, RecordLockedByAnotherSpaceIsReadOnly) {
  Catalog cat;
  CTyxoDatabase other;
  ASSERT_EQ(other.Open("C:\\cat\\biblio\\biblio"), 1);
  ASSERT_EQ(other.Read(1, true), 0);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_TRUE(view->Session().Deleted());
  EXPECT_FALSE(view->Form().Indicator1()->isEnabled());
  CMarcFieldGrid& g = view->Grid();
  ASSERT_GT(g.Rows(), 1);
  EXPECT_EQ(g.TextMatrix(1, kColContent), "QRV000001");
  EXPECT_EQ(CellBack(g, 1, kColContent), kDeletedGrey);
  // Clicks select nothing on a read-only record.
  ClickCell(*view, 2, kColContent);
  EXPECT_EQ(view->Session().Roles().current, 0);
  other.UnlockRecord();
  other.Close();
}

TEST(RecordView, EmptyCatalogue) {
  Catalog cat("");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_EQ(view->Grid().TextMatrix(0, kColTag), "Tag");
  EXPECT_EQ(view->Form().MfnBox()->WindowText(), "0");
  EXPECT_EQ(view->Form().RecordCountBox()->WindowText(), "0");
  EXPECT_FALSE(view->Session().Deleted());
  EXPECT_EQ(view->Session().RecordCount(), 0);
  EXPECT_EQ(cat.LogText(), kOpenedLine);
}

// Leaving the 020 row runs the line's stored validation (named in lower case); its complaint is
// shown and the move goes on. Leaving a row without a validation shows nothing.
TEST(RecordView, LeavingARowWhoseValidationComplains) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ClickCell(*view, 4, kColContent);
  ASSERT_EQ(view->Grid().TextMatrix(4, kColTag), "020");
  EXPECT_EQ(view->Session().Roles().previous, 4);
  prompts.ExpectMessage("ISBN qualifier rejected");
  ClickCell(*view, 5, kColContent);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(view->Session().Roles().current, 5);
  EXPECT_EQ(view->Session().Roles().highlighted, 5);
  EXPECT_EQ(CellBack(view->Grid(), 4, kColName), kWhite);
  ClickCell(*view, 1, kColContent);  // 041 has no validation
  EXPECT_EQ(prompts.Shown().size(), 1u);
}

// The "±" glyph expands a field into its subfield rows (in the order of the field's text, then
// the defined codes it lacks) and collapses it again; expanding another field first drops the
// rows of the one expanded.
TEST(RecordView, ExpansionGlyph) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ChooseTab(*view, 2);
  CMarcFieldGrid& g = view->Grid();
  ClickCell(*view, 1, kColGlyph);
  EXPECT_TRUE(view->Session().Roles().expansionActive);
  EXPECT_EQ(view->Session().Roles().expandedRow, 1);
  EXPECT_EQ(view->Session().Roles().expandedCount, 3);
  EXPECT_EQ(GridLines(g), (std::vector<std::string>{"650|Subject|#0^aWhales^vFiction.", "   $a|    Topical term|Whales",
                                                    "   $v|    Form subdivision|Fiction.",
                                                    "   $x|    General subdivision|", "650|Subject|#0^aSea stories.",
                                                    "990|Local note|##^aeng"}));
  EXPECT_EQ(g.TextMatrix(2, kColManual), "");
  EXPECT_EQ(g.TextMatrix(2, kColGlyph), "=");  // $a comes from an index
  EXPECT_EQ(g.TextMatrix(3, kColRepeat), "%");
  EXPECT_EQ(view->Session().Roles().current, 2);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(CellBack(g, 2, kColContent), kHighlight);
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(CellBold(g, r, kColName)) << r;
  EXPECT_FALSE(CellBold(g, 5, kColName));
  EXPECT_EQ(view->Form().ContentLength()->TextMatrix(0, 0), "6");

  // Expanding the second 650 (now row 5) drops the first one's rows: it moves up to row 2.
  ClickCell(*view, 5, kColGlyph);
  EXPECT_EQ(view->Session().Roles().expandedRow, 2);
  EXPECT_EQ(GridLines(g), (std::vector<std::string>{"650|Subject|#0^aWhales^vFiction.", "650|Subject|#0^aSea stories.",
                                                    "   $a|    Topical term|Sea stories.",
                                                    "   $x|    General subdivision|", "   $v|    Form subdivision|",
                                                    "990|Local note|##^aeng"}));
  EXPECT_EQ(view->Session().Roles().current, 3);

  // "±" on the expanded row collapses it; the rebuild does not run the start procedure.
  const int runs = view->Session().Database().GetOccurrenceCount(990);
  ClickCell(*view, 2, kColGlyph);
  EXPECT_FALSE(view->Session().Roles().expansionActive);
  EXPECT_EQ(GridLines(g).size(), 3u);
  EXPECT_EQ(view->Session().Roles().highlighted, 2);
  EXPECT_EQ(view->Session().Database().GetOccurrenceCount(990), runs);
}

// A catalogue without quorvel\fdt21.mst: No leaves the window empty, writes no log line and
// creates nothing.
TEST(RecordView, MissingFieldDefinitionTableAnsweredNo) {
  Catalog cat(fixture::kRecords, false);
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDNO);
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel"));
  EXPECT_EQ(cat.LogText(), "");
}

// Yes without a field definition editor: the cataloguer is told, the window stays empty.
TEST(RecordView, MissingFieldDefinitionTableWithoutTheEditor) {
  Catalog cat(fixture::kRecords, false);
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDYES);
  prompts.ExpectMessage("field definition editor is not available");
  CQuorvelView* view = cat.Open();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_TRUE(cat.HostExists("c/cat/biblio/quorvel"));
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel/fmt21.mst"));
  EXPECT_EQ(cat.LogText(), "");
}

// Yes with the editor, which builds the table: empty worksheet and print-format databases are
// created beside it, pft21.fst holds its ten bytes, and the catalogue opens.
TEST(RecordView, MissingFieldDefinitionTableBuilt) {
  Catalog cat(fixture::kRecords, false);
  int ran = 0;
  ViewHooks().editFieldDefinitions = [&](CRecordSession& session, QWidget*) {
    ++ran;
    EXPECT_FALSE(session.DefinitionsBuilt());
    fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fdt21", fixture::kFdt21);
    return platform::IDOK;
  };
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDYES);
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(view->Session().DefinitionsBuilt());
  EXPECT_TRUE(cat.HostExists("c/cat/biblio/quorvel/fmt21.mst"));
  EXPECT_TRUE(cat.HostExists("c/cat/biblio/quorvel/pft21.mst"));
  EXPECT_EQ(cat.tmp.Read("c/cat/biblio/quorvel/pft21.fst"), "300 0 v300");
  EXPECT_EQ(view->Form().WorksheetList()->GetCount(), 1);
  EXPECT_GT(view->Grid().Rows(), 1);
  EXPECT_EQ(cat.LogText(), kOpenedLine);
}

TEST(RecordView, FieldDefinitionEditorCancelled) {
  Catalog cat(fixture::kRecords, false);
  ViewHooks().editFieldDefinitions = [](CRecordSession&, QWidget*) { return platform::IDCANCEL; };
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Build the field definition table?", platform::IDYES);
  CQuorvelView* view = cat.Open();
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel/fmt21.mst"));
  EXPECT_EQ(cat.LogText(), "");
}

// With fdt21.mst present nothing is asked or created, even when fmt21.mst is missing.
TEST(RecordView, DefinitionTablePresentCreatesNothing) {
  Catalog cat(fixture::kRecords, false);
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fdt21", fixture::kFdt21);
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel/fmt21.mst"));
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/quorvel/pft21.mst"));
  EXPECT_GT(view->Grid().Rows(), 1);
  EXPECT_EQ(cat.LogText(), kOpenedLine);
}

// The document closes through the view's database close; a refusal keeps the window open.
TEST(RecordView, ClosingTheDocument) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CDocument* doc = view->Document();
  view->Session().MarkModified();
  prompts.ExpectDialog("CSaveRecordDlg", [](platform::ModalDialog& dialog) {
    static_cast<CSaveRecordDlg&>(dialog).InitDialog();
    return platform::IDCANCEL;
  });
  EXPECT_FALSE(cat.Template().CloseDocument(doc));
  EXPECT_EQ(cat.Template().Documents().size(), 1u);
  EXPECT_EQ(cat.Template().FrameOf(doc)->View(), view);
  EXPECT_EQ(view->DatabaseName(), "BIBLIO");
  EXPECT_TRUE(view->Session().Modified());
  view->Session().ReloadRecord();  // the edits forgotten
  doc->RunCommand(ui::cmd::kCloseDatabase);
  EXPECT_TRUE(cat.Template().Documents().empty());
  // The lock on MFN 1 went with the database.
  CTyxoDatabase other;
  other.Open("C:\\cat\\biblio\\biblio");
  EXPECT_EQ(other.Read(1, true), 0);
  other.UnlockRecord();
  other.Close();
}

// Without a database name the view shows the empty display and still logs the opening.
TEST(RecordView, NoDatabase) {
  Catalog cat;
  fixture::SetProfile("");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  EXPECT_FALSE(view->Form().MfnBox()->isVisibleTo(view));
  EXPECT_EQ(view->Grid().Rows(), 1);
  EXPECT_FALSE(view->Form().LeaderList(0)->isEnabled());
  EXPECT_EQ(cat.LogText(), "[CAT01];[];[Opened];[1];20261218 093005\r\n");
}

// The demo catalogue of the installation data opens on its first record with the BOOKS
// worksheet (WKST= and its condition agree), accented text shown in the Windows code page.
TEST(RecordView, DemoCatalogueOpensOnItsFirstRecord) {
  Catalog cat(fixture::DemoSources{});
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DatabaseName(), "DEMO");
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "BOOKS");
  ASSERT_EQ(view->Form().Tabs()->ItemCount(), 4);
  EXPECT_EQ(view->Form().Tabs()->ItemText(1), "Title and description");
  std::vector<std::string> rows = GridLines(view->Grid());
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "001|Control number|QRV000001");
  EXPECT_EQ(rows[1], "003|Control number identifier|QRV");
  ChooseTab(*view, 1);
  rows = GridLines(view->Grid());
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "100|Author|1#^aM\xE1rquez Ribera, Elena,^d1961-^eauthor.");
  EXPECT_EQ(rows[1], "245|Title|13^aLa casa de las buganvillas :^bnovela /^cElena M\xE1rquez Ribera.");
  EXPECT_EQ(cat.LogText(), "[CAT01];[DEMO];[Opened];[1];20261218 093005\r\n");
}

// Changing the worksheet while a created record is unsaved asks first: stay puts the list back
// and changes nothing; discard releases the lock, shows the record again and applies the choice.
TEST(RecordView, WorksheetChangeWithAnUnsavedNewRecord) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  auto answer = [](int button) {
    return [button](platform::ModalDialog& dialog) {
      auto& prompt = static_cast<CSaveRecordDlg&>(dialog);
      prompt.InitDialog();
      if (button) prompt.Control<QPushButton>(button)->click();
      return prompt.GetResult() == CSaveRecordDlg::kStay ? platform::IDCANCEL : platform::IDNO;
    };
  };
  CSortedCombo* list = view->Form().WorksheetList();
  ASSERT_TRUE(view->Session().StartImportedRecord());
  view->SetChangeLogged(true);
  prompts.ExpectDialog("CSaveRecordDlg", answer(0));
  ChooseWorksheet(*view, "BRIEF");
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(view->Session().WorksheetIndex(), 0);
  EXPECT_FALSE(view->ChangeLogged());
  EXPECT_TRUE(view->Session().NewRecord());
  EXPECT_EQ(view->Form().Tabs()->ItemCount(), 3);  // still BOOKS

  prompts.ExpectDialog("CSaveRecordDlg", answer(CSaveRecordDlg::kNo));
  ChooseWorksheet(*view, "BRIEF");
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(view->Session().NewRecord());
  EXPECT_EQ(view->Form().MfnBox()->WindowText(), "1");
  EXPECT_EQ(view->Session().WorksheetIndex(), 2);
  EXPECT_EQ(view->Form().Tabs()->ItemCount(), 10);
}

// Discard on a modified new record drops it with one prompt; the worksheet editor's return keeps
// the worksheet chosen in the list.
TEST(RecordView, WorksheetChangeDiscardAsksOnceAndTheEditorsReturnKeepsTheChoice) {
  Catalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_TRUE(view->Session().StartImportedRecord());
  view->Session().Database().AddField(245, "00^aUnsaved");
  view->Session().MarkModified();
  prompts.ExpectDialog("CSaveRecordDlg", [](platform::ModalDialog& dialog) {
    auto& prompt = static_cast<CSaveRecordDlg&>(dialog);
    prompt.InitDialog();
    prompt.Control<QPushButton>(CSaveRecordDlg::kNo)->click();
    return platform::IDNO;
  });
  ChooseWorksheet(*view, "BRIEF");
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(view->Session().NewRecord());
  EXPECT_EQ(view->Session().Database().GetLastMfn(), 4);
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "BRIEF");

  int opened = 0;
  ViewHooks().editWorksheets = [&](CRecordSession&, QWidget*) { ++opened; };
  view->OnEditFmt21();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(view->Form().WorksheetList()->WindowText(), "BRIEF");
  EXPECT_EQ(view->Form().Tabs()->ItemCount(), 10);
}

// A language change re-captions the view; the entry for no worksheet keeps its place.
TEST(RecordView, Recaption) {
  Catalog cat("1006 a\n245 10^aWithdrawn\n%deleted\n");
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  CSortedCombo* list = view->Form().WorksheetList();
  list->SetCurSel(2);
  Messages().SetText(351, "(ninguna)");
  Messages().SetText(170, "Hoja:");
  Messages().SetText(106, "Registro borrado.");
  Messages().SetText(521, "Primer indicador");
  view->Recaption("(no worksheet)");
  EXPECT_EQ(list->GetLBText(0), "(ninguna)");
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(view->Form().CaptionBox()->WindowText(), "Hoja:");
  EXPECT_EQ(view->Form().Indicator1Caption()->text().toStdString(), "Primer indicador");
  EXPECT_EQ(view->Form().HelpLine()->TextMatrix(0, 0), "Registro borrado.");
}
