// A cataloguer's search on the demo catalogue of the installation data, offscreen, through the
// widgets: a query typed and run, a page on, a hit opened in the record editor by a double
// click, the term browser opened and a term inserted, and a search again by set number.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editor/sorted_combo.h"
#include "search/term_index_dlg.h"
#include "search_app_fixture.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"

namespace {

void DoubleClickAt(QWidget* widget, QPoint p) {
  QTest::mousePress(widget, Qt::LeftButton, {}, p);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, p);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, p);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, p);
}

void Click(const CSearchForm& form, int id) { QTest::mouseClick(form.Button(id), Qt::LeftButton); }

TEST(DemoSearch, ACataloguerSearchesPagesOpensAHitAndUsesTheTermBrowser) {
  searchfx::SearchApp s{searchfx::SearchApp::Demo{}};
  s.Start();
  CQuorvelView* editor = s.Editor();
  ASSERT_EQ(editor->Session().CurrentMfn(), 1);

  // The toolbar's search button opens the search window on the demo catalogue.
  ASSERT_TRUE(ui::Router().Execute(ui::cmd::kSearchButton));
  CBusquedaView* view = s.SearchView();
  ASSERT_NE(view, nullptr);
  CSearchForm& form = view->Form();
  CMSFlexGrid* grid = form.Results();

  // Every record has a control number QRV...: a prefix search finds them all.
  form.Query()->setFocus();
  QTest::keyClicks(form.Query(), "qrv$");
  Click(form, form135::kSearch);
  EXPECT_EQ(ui::FromQt(form.Status()->text()), "Found 32 records.");
  EXPECT_EQ(grid->TextMatrix(1, 0), "1");
  EXPECT_EQ(grid->TextMatrix(1, 1), "QRV000001");
  EXPECT_EQ(grid->TextMatrix(10, 0), "10");

  // The title beside each MFN, then the second page.
  CSortedCombo* fields = form.DisplayField();
  const int title = fields->FindStringPrefix(-1, "245 - ");
  ASSERT_GE(title, 0);
  fields->SetCurSel(title);
  emit fields->activated(title);
  EXPECT_EQ(grid->TextMatrix(1, 1).substr(0, 20), "13;La casa de las bu");
  Click(form, form135::kNextPage);
  EXPECT_EQ(grid->TextMatrix(1, 0), "11");
  EXPECT_EQ(grid->TextMatrix(10, 0), "20");

  // A double click on the title of the second row opens MFN 12 in the record editor.
  grid->SetTopRow(1);
  DoubleClickAt(grid->viewport(), grid->CellRect(2, 1).center());
  EXPECT_EQ(editor->Session().CurrentMfn(), 12);

  // The term browser: typing a prefix lists from it; a double click inserts the term.
  Click(form, form135::kClear);
  Click(form, form135::kTermIndex);
  CTermIndexDlg* browser = view->TermIndex();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(browser->isVisible());
  auto* prefix = browser->Control<QLineEdit>(form137::kPrefix);
  auto* terms = browser->Control<QListWidget>(form137::kTerms);
  // "már" typed (the test library types ASCII only; the accented letter is inserted).
  QTest::keyClicks(prefix, "m");
  prefix->insert(QString::fromUtf8("\xC3\xA1"));
  QTest::keyClicks(prefix, "r");
  ASSERT_GT(terms->count(), 0);
  EXPECT_EQ(ui::FromQt(terms->item(0)->text()), "1        M\xC1RQUEZ RIBERA, ELENA,");
  terms->setCurrentRow(0);
  DoubleClickAt(terms->viewport(), terms->visualItemRect(terms->item(0)).center());
  EXPECT_EQ(ui::FromQt(form.Query()->toPlainText()), "M\xC1RQUEZ RIBERA, ELENA,");

  // A subject with a parenthesis goes in quoted, joined by OR.
  prefix->selectAll();
  QTest::keyClicks(prefix, "vienna (");
  ASSERT_GT(terms->count(), 0);
  EXPECT_EQ(ui::FromQt(terms->item(0)->text()), "1        VIENNA (AUSTRIA)");
  terms->setCurrentRow(0);
  DoubleClickAt(terms->viewport(), terms->visualItemRect(terms->item(0)).center());
  EXPECT_EQ(ui::FromQt(form.Query()->toPlainText()), "M\xC1RQUEZ RIBERA, ELENA, + \"VIENNA (AUSTRIA)\"");
  QTest::keyClick(browser, Qt::Key_Escape);
  EXPECT_FALSE(browser->isVisible());
  Click(form, form135::kSearch);
  EXPECT_EQ(ui::FromQt(form.Status()->text()), "Found 2 records.");
  EXPECT_EQ(grid->TextMatrix(1, 0), "1");

  // Set 1 again by its number, narrowed by set 2.
  Click(form, form135::kClear);
  QTest::keyClicks(form.Query(), "#1 ^ #2");
  Click(form, form135::kSearch);
  EXPECT_EQ(ui::FromQt(form.Status()->text()), "Found 30 records.");
  EXPECT_EQ(form.History()->count(), 4);
  EXPECT_EQ(ui::FromQt(form.History()->itemText(1)), "#3 (demo) T=30 :#1 ^ #2");
}

}  // namespace
