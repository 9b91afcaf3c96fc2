/*
 * Runs the whole application and tests the search window as a user meets it: opening, searching,
 * paging, the history, double clicks into the editor, and the term browser. Each test builds a
 * SearchApp, calls Start, and opens the window from the active record view, to which the search
 * view is then bound. Catalogues and deletions are prepared before Start. Signals that Qt sends
 * only on user action are emitted by hand, and QPointer shows whether a window was really
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/sorted_combo.h"
#include "search/search_doc.h"
#include "search/term_index_dlg.h"
#include "search_app_fixture.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

using searchfx::SearchApp;

// Covers labels and push buttons; another kind of control, or null, gives an empty text.
std::string Text(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return ui::FromQt(label->text());
  if (auto* button = qobject_cast<QPushButton*>(control)) return ui::FromQt(button->text());
  return "";
}

std::string Query(const SearchApp& s) { return ui::FromQt(s.SearchView()->Form().Query()->toPlainText()); }

std::string Status(const SearchApp& s) { return ui::FromQt(s.SearchView()->Form().Status()->text()); }

// Needs the search window open, as it takes the first search document without testing for one.
std::string DocTitle(const SearchApp& s) {
  auto* document = qobject_cast<CTyxoDocSearch*>(s.app->SearchTemplate().Documents().front());
  return document->Title();
}

// The signal carries no position, so the cell is made current first. This skips the mouse
// handling, which one test below goes through separately.
void DoubleClick(CMSFlexGrid* grid, int row, int col) {
  grid->SetRow(row);
  grid->SetCol(col);
  emit grid->DblClick();
}

TEST(SearchWindow, OpensBoundToTheActiveEditor) {
  SearchApp s(searchfx::WindowRecords(25));
  s.Start();
  CQuorvelView* editor = s.Editor();
  CBusquedaView* view = s.OpenSearch();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->BoundView(), editor);
  EXPECT_EQ(s.Frame().boundEditorView.data(), editor);
  EXPECT_EQ(s.Frame().ActiveView(), view);
  EXPECT_EQ(DocTitle(s), "biblio - Search");
  EXPECT_EQ(ui::FromQt(s.app->SearchTemplate().FrameOf(view->Document())->windowTitle()), "biblio - Search");

  CSearchForm& form = view->Form();
  EXPECT_EQ(Text(form.Control(form135::kQueryLabel)), "Query:");
  EXPECT_EQ(Text(form.Control(form135::kSearch)), "Search");
  EXPECT_EQ(Text(form.Control(form135::kTermIndex)), "Index terms");
  EXPECT_EQ(Text(form.Control(form135::kResultLabel)), "Records found:");
  EXPECT_EQ(Text(form.Control(form135::kAnd)), "AND");
  // The controls are found by object name, "c" followed by the control id.
  for (int id : {1060, 1059, 1008, 1024, 1020, 1015, 1013, 1014, 1018, 1019, 1021, 1023, 1026, 1016, 1022, 1010,
                 1011, 1012, 1017, 1025})
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("c%1").arg(id)), nullptr) << id;

  // Every definition of the catalogue, sorted, the lowest tag chosen.
  EXPECT_EQ(form.DisplayField()->GetCount(), 12);
  EXPECT_EQ(form.DisplayField()->WindowText(), "001 - Control number");
  // Before the first search the history holds nothing but its "<->" entry.
  EXPECT_EQ(form.History()->count(), 1);
  EXPECT_EQ(ui::FromQt(form.History()->itemText(0)), "<->");
  // Just the heading row, so no hits are shown.
  EXPECT_EQ(form.Results()->Rows(), 1);

  // A second command raises the same window.
  s.Activate(editor);
  // The editor is made active first because the command acts on the active record view; the search
  // window must be reused, not opened twice.
  EXPECT_EQ(s.OpenSearch(), view);
  EXPECT_EQ(s.app->SearchTemplate().Documents().size(), 1u);
}

TEST(SearchWindow, SearchesPagesAndShowsTheChosenField) {
  SearchApp s(searchfx::WindowRecords(25));
  s.Start();
  CBusquedaView* view = s.OpenSearch();
  ASSERT_NE(view, nullptr);

  s.Search("TWENTY");
  EXPECT_EQ(Status(s), "Found 20 records.");
  std::vector<std::string> rows = s.Rows();
  ASSERT_EQ(rows.size(), 10u);
  // Field 001 is shown because it is the one preselected when the window opens.
  EXPECT_EQ(rows[0], "1|QRV000001") << "the record the editor holds locked is shown too";
  EXPECT_EQ(rows[9], "10|QRV000010");
  ASSERT_EQ(view->Form().History()->count(), 2);
  // The newest set stands right under "<->".
  EXPECT_EQ(ui::FromQt(view->Form().History()->itemText(1)), "#1 (biblio) T=20 :TWENTY");

  s.ChooseDisplayField("245 - Title statement");
  // The new field shows at once, on the same page and without another search.
  EXPECT_EQ(s.Rows()[0], "1|10;Title 1");

  s.Press(form135::kNextPage);
  rows = s.Rows();
  EXPECT_EQ(rows[0], "11|10;Title 11");
  EXPECT_EQ(rows[9], "20|10;Title 20");
  s.Press(form135::kNextPage);
  EXPECT_EQ(s.Rows()[0], "11|10;Title 11") << "no page past the last hit";
  s.Press(form135::kPrevPage);
  EXPECT_EQ(s.Rows()[0], "1|10;Title 1");

  // No hits: the grid is emptied, the history keeps the search.
  s.Search("ZEBRA");
  EXPECT_TRUE(s.Rows().empty());
  EXPECT_EQ(Status(s), "No records found.");
  // The newer set takes index 1 and pushes TWENTY down to index 2.
  EXPECT_EQ(ui::FromQt(view->Form().History()->itemText(1)), "#2 (biblio) T=0 :ZEBRA");
  s.Press(form135::kNextPage);
  EXPECT_TRUE(s.Rows().empty());

  // Enter in the query edit runs the search; the operator buttons and the history combo build
  // the query.
  s.Type("ELEVEN");
  s.Press(form135::kAnd);
  s.Press(form135::kOpenParen);
  // Both buttons put blanks around their sign, hence the two blanks between the asterisk and the
  // parenthesis.
  EXPECT_EQ(Query(s), "ELEVEN *  ( ");
  s.Type("ELEVEN");
  QTest::keyClick(view->Form().Query(), Qt::Key_Return);
  EXPECT_EQ(Status(s), "Found 11 records.");
  QComboBox* history = view->Form().History();
  // The list is now "<->", #3 ELEVEN, #2 ZEBRA, #1 TWENTY. Setting the index does not emit
  // activated, so the next line does.
  history->setCurrentIndex(3);  // "#1 ... TWENTY"
  emit history->activated(3);
  // As the query is not empty, the reference is joined to it by OR. Records 1 to 11 lie within 1
  // to 20, so the search finds 20.
  EXPECT_EQ(Query(s), "ELEVEN + ( #1 )");
  s.Press(form135::kSearch);
  EXPECT_EQ(Status(s), "Found 20 records.");
  s.Press(form135::kClear);
  EXPECT_EQ(Query(s), "");
  s.Press(form135::kSearch);  // an empty query does nothing
  // "<->" and four searches: TWENTY, ZEBRA, ELEVEN and the combined one. Neither the change of
  // display field nor the empty query added a set.
  EXPECT_EQ(history->count(), 5);
}

TEST(SearchWindow, DoubleClickOpensTheRowsMfnInTheEditor) {
  SearchApp s(searchfx::WindowRecords(25));
  // The constructor has already built the index, so TEN still counts record 4 among its hits.
  searchfx::DeleteWithoutIndex("C:\\cat\\biblio\\biblio.mst", 4);
  s.Start();
  CQuorvelView* editor = s.Editor();
  CBusquedaView* view = s.OpenSearch();
  ASSERT_NE(view, nullptr);
  s.Search("TEN");
  // Field 8 is chosen because its text "1984" looks like an MFN; a double click on it must not be
  // taken for one.
  s.ChooseDisplayField("008 - Fixed-length data (books)");
  const std::vector<std::string> rows = s.Rows();
  // The grid keeps ten rows for the page: nine records moved up and a blank one at the end.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[2], "3|1984");
  EXPECT_EQ(rows[3], "5|1984") << "the deleted hit takes no row";
  EXPECT_EQ(rows[9], "|");

  CMSFlexGrid* grid = view->Form().Results();
  // Grid row 4 is rows[3], because row 0 holds the headings. The MFN has to come from column 0 of
  // the row whichever column is clicked.
  DoubleClick(grid, 4, 1);  // the display text "1984" is no MFN
  EXPECT_EQ(editor->Session().CurrentMfn(), 5);
  DoubleClick(grid, 1, 0);
  EXPECT_EQ(editor->Session().CurrentMfn(), 1);
  DoubleClick(grid, 10, 0);  // the empty row
  DoubleClick(grid, 10, 1);
  // A row without an MFN leaves the editor on its record.
  EXPECT_EQ(editor->Session().CurrentMfn(), 1);

  // A real double click with the mouse on the second row's display column.
  grid->SetTopRow(1);
  const QPoint p = grid->CellRect(2, 1).center();
  // A double click reaches a widget as press, release, double click, release. The events go to the
  // viewport, which is where a scrolling widget receives the mouse.
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(editor->Session().CurrentMfn(), 2);

  // A changed record in the editor is offered for saving first; Cancel keeps it.
  editor->Session().MarkModified();
  // The answer is queued before the double click, because the dialog opens while the click is
  // being handled.
  s.prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  DoubleClick(grid, 5, 0);
  EXPECT_EQ(editor->Session().CurrentMfn(), 2);
  s.prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  DoubleClick(grid, 5, 0);
  // Grid row 5 shows MFN 6, as the deleted record 4 takes no row. With No the editor moves on.
  EXPECT_EQ(editor->Session().CurrentMfn(), 6);
}

TEST(SearchWindow, RebindsWhenRaisedFromAnotherEditor) {
  SearchApp s(searchfx::WindowRecords(25));
  s.AddCatalogue("maps", searchfx::PagingRecords(3));
  s.Start();
  CQuorvelView* books = s.Editor();
  CBusquedaView* view = s.OpenSearch();
  ASSERT_NE(view, nullptr);
  s.Search("ALL");
  s.Press(form135::kNextPage);
  s.Press(form135::kNextPage);
  EXPECT_EQ(view->Session().FirstHit(), 21);
  s.Press(form135::kTermIndex);
  // A QPointer becomes null when its object is destroyed, so the check after rebinding sees more
  // than a hidden window.
  QPointer<CTermIndexDlg> browser = view->TermIndex();
  ASSERT_FALSE(browser.isNull());

  CQuorvelView* maps = s.OpenCatalogue("maps");
  ASSERT_NE(maps, nullptr);
  ASSERT_NE(maps, books);
  // Opening a second catalogue makes its editor active; the search window is rebound when the
  // command is given there.
  ASSERT_EQ(s.OpenSearch(), view);
  EXPECT_EQ(view->BoundView(), maps);
  EXPECT_EQ(DocTitle(s), "maps - Search");
  EXPECT_TRUE(browser.isNull()) << "the term browser of the other catalogue is destroyed";
  EXPECT_EQ(view->TermIndex(), nullptr);
  EXPECT_EQ(Query(s), "ALL") << "the query stays";
  EXPECT_EQ(view->Session().HitCount(), 0);
  EXPECT_EQ(view->Session().FirstHit(), 1);
  EXPECT_TRUE(s.Rows().empty());
  // Paging forward and back are both tried, since either could read a page at the old position 21.
  s.Press(form135::kNextPage);
  s.Press(form135::kPrevPage);
  EXPECT_TRUE(s.Rows().empty()) << "no page of the new catalogue is read with the old count";

  s.Press(form135::kSearch);
  EXPECT_EQ(Status(s), "Found 3 records.");
  // Set numbers run on across catalogues, so the first search in maps is #2.
  EXPECT_EQ(ui::FromQt(view->Form().History()->itemText(1)), "#2 (maps) T=3 :ALL");
  DoubleClick(view->Form().Results(), 2, 1);
  EXPECT_EQ(maps->Session().CurrentMfn(), 2);
  // The double click goes to the bound editor; the one on the first catalogue stays at its record.
  EXPECT_EQ(books->Session().CurrentMfn(), 1);

  s.Activate(books);
  ASSERT_EQ(s.OpenSearch(), view);
  EXPECT_EQ(view->BoundView(), books);
  EXPECT_EQ(DocTitle(s), "biblio - Search");
  // "<->" and the two searches, one made in each catalogue.
  EXPECT_EQ(view->Form().History()->count(), 3) << "the history is shared by every catalogue";
}

TEST(SearchWindow, ClosingTheBoundEditorClosesTheWindow) {
  SearchApp s(searchfx::WindowRecords(3));
  s.Start();
  CQuorvelView* editor = s.Editor();
  QPointer<CBusquedaView> view = s.OpenSearch();
  ASSERT_FALSE(view.isNull());
  s.Press(form135::kTermIndex);
  QPointer<CTermIndexDlg> browser = view->TermIndex();
  ASSERT_FALSE(browser.isNull());

  ASSERT_TRUE(s.app->RecordTemplate().CloseDocument(editor->Document()));
  // Objects released with deleteLater are destroyed only when these events are handled. No event
  // loop is running here, so they are sent by hand before the pointers are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(s.app->SearchTemplate().Documents().empty());
  EXPECT_TRUE(view.isNull());
  EXPECT_TRUE(browser.isNull());
  // The frame's pointer to the bound editor must be cleared too, or it would refer to a view that
  // is gone.
  EXPECT_TRUE(s.Frame().boundEditorView.isNull());
}

TEST(SearchWindow, CloseButtonClosesTheWindow) {
  SearchApp s(searchfx::WindowRecords(3));
  s.Start();
  ASSERT_NE(s.OpenSearch(), nullptr);
  s.Press(form135::kClose);
  EXPECT_TRUE(s.app->SearchTemplate().Documents().empty());
  // The close button ends the search document only; the record editor stays open.
  EXPECT_EQ(s.app->RecordTemplate().Documents().size(), 1u);
}

TEST(SearchWindow, MenuIsRebuiltOnActivation) {
  SearchApp s(searchfx::WindowRecords(3));
  s.Start();
  CQuorvelView* editor = s.Editor();
  ASSERT_NE(s.OpenSearch(), nullptr);
  s.Activate(editor);
  // The menu file is replaced while the editor is active, so the new menu can appear only if
  // activating the search view reads it again.
  s.inst.WriteMenu("en", "21", "Full menus[every command]", {{"&Searching[]", "&Open...[10101]"}});
  s.Activate(s.SearchView());
  // The new file has a single top-level menu, so none of the earlier ones may remain.
  ASSERT_EQ(s.Frame().menuBar()->actions().size(), 1);
  EXPECT_EQ(ui::FromQt(s.Frame().menuBar()->actions().at(0)->text()), "&Searching");
}

TEST(SearchWindow, TermBrowserInsertsTermsIntoTheQuery) {
  SearchApp s(searchfx::WindowRecords(25));
  s.Start();
  CBusquedaView* view = s.OpenSearch();
  ASSERT_NE(view, nullptr);
  s.Press(form135::kTermIndex);
  CTermIndexDlg* browser = view->TermIndex();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(ui::FromQt(browser->windowTitle()), "biblio - Index terms");
  auto* list = browser->Control<QListWidget>(form137::kTerms);
  auto* prefix = browser->Control<QLineEdit>(form137::kPrefix);
  ASSERT_GT(list->count(), 0);
  // Dictionary order is byte order: the subject beginning with "(" comes first.
  EXPECT_EQ(ui::FromQt(list->item(0)->text()), "1        (1984) NOVEL (NEW)");

  // Choosing a line copies its term without listing again.
  const int count = list->count();
  list->setCurrentRow(0);
  EXPECT_EQ(ui::FromQt(prefix->text()), "(1984) NOVEL (NEW)");
  EXPECT_EQ(list->count(), count);
  emit list->itemDoubleClicked(list->item(0));
  // The term goes in between quotes because it contains blanks and parentheses, and parentheses
  // also group a query.
  EXPECT_EQ(Query(s), "\"(1984) NOVEL (NEW)\"");
  s.Press(form135::kSearch);
  EXPECT_EQ(Status(s), "Found 1 records.");
  // The term belongs to the extra record after the 25 paging records. It has no field 001, so the
  // display column is empty.
  EXPECT_EQ(s.Rows().front(), "26|");

  // Typing re-lists from the prefix; the accented term goes into the query in screen text and
  // is found again.
  prefix->clear();
  // Typed key by key, as the list follows the changes in the edit; lower case finds the upper-case
  // term.
  QTest::keyClicks(prefix, "caf");
  ASSERT_GT(list->count(), 0);
  // Twelve characters are the count, eight blanks and "CAF"; the comparison stops before the
  // accented letter.
  EXPECT_EQ(ui::FromQt(list->item(0)->text()).substr(0, 12), "1        CAF");
  list->setCurrentRow(0);
  // Without clearing, the term would be joined to the query that is already there.
  s.Press(form135::kClear);
  emit list->itemDoubleClicked(list->item(0));
  // Four bytes: the accented letter takes one in the screen code page, and a plain word gets no
  // quotes.
  EXPECT_EQ(Query(s).size(), 4u);
  s.Press(form135::kSearch);
  EXPECT_EQ(Status(s), "Found 1 records.");
  EXPECT_EQ(s.Rows().front(), "26|");

  // Escape, Enter and the close box only hide the browser; the button shows the same one again.
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), 0}) {
    if (key) QTest::keyClick(browser, Qt::Key(key));
    else browser->close();
    EXPECT_FALSE(browser->isVisible()) << key;
    EXPECT_EQ(view->TermIndex(), browser);
    s.Press(form135::kTermIndex);
    EXPECT_EQ(view->TermIndex(), browser);
    EXPECT_TRUE(browser->isVisible());
  }

  // A term appended to a query joins it by OR; the query then refers to the earlier set.
  s.Type("#1");
  // Set 1 is the search for the quoted subject, which found record 26. The accented word is in the
  // same record, so joining both by OR still finds one.
  emit list->itemDoubleClicked(list->item(0));
  s.Press(form135::kSearch);
  EXPECT_EQ(Status(s), "Found 1 records.");
}

}  // namespace
