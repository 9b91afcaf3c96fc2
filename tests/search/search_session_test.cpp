/*
 * Tests CSearchSession without its window, and the history list built from the sets it leaves in
 * the main frame. A session is bound to a database, runs a query, and then serves the hits in
 * pages of ten through PageRows, NextPage and PrevPage. Each search that runs pushes a set into
 * the frame, and later queries refer to it as #n. Most tests start from the Searching struct,
 * which prepares catalogue, index, messages and session in that order.
 */
#include <gtest/gtest.h>

#include "app/main_frame.h"
#include "catalog_fixture.h"
#include "search/search_history.h"
#include "search/search_session.h"
#include "search_fixture.h"

namespace {

const char* kBiblio = "C:\\cat\\biblio\\biblio.mst";

// A catalogue of 25 paging records, indexed, and a session bound to it.
struct Searching {
  explicit Searching(int records = 25) : cat(MakeRecords(records)) {
    searchfx::Index(cat.tmp, "c/cat/biblio/biblio");
    searchfx::SetSearchMessages();
    session.Bind("BIBLIO", kBiblio);
  }
  // Closes the database while cat, which holds its files, still exists.
  ~Searching() { session.CloseDatabase(); }

  // The text is static because the caller gets a pointer into it; the next call replaces the text,
  // so the pointer must be used before that.
  static const char* MakeRecords(int n) {
    static std::string text;
    text = searchfx::PagingRecords(n);
    return text.c_str();
  }
  // The MFNs of the current page; the tag 245 only decides the display text, which is dropped
  // here.
  std::vector<int> PageMfns() {
    std::vector<int> mfns;
    for (const ResultRow& row : session.PageRows(245)) mfns.push_back(row.mfn);
    return mfns;
  }
  // Both ends are included, so Range(21, 25) has five numbers.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }

  fixture::Catalog cat;
  CMainFrame frame;
  // The session keeps working with the frame, so the frame is declared first and destroyed later.
  CSearchSession session{frame};
};

// The sizes sit at the page limits: 10 hits must not offer a second page, 11 must offer one with a
// single hit, and 20 must not offer a third.
TEST(SearchSession, PagesTenHitsAtATime) {
  Searching s;
  struct Case {
    const char* query;
    int hits;
    std::vector<std::vector<int>> pagesForward;  // the first page, then each ">>" that moves
  };
  const Case cases[] = {
      {"TEN", 10, {Searching::Range(1, 10)}},
      {"ELEVEN", 11, {Searching::Range(1, 10), {11}}},
      {"TWENTY", 20, {Searching::Range(1, 10), Searching::Range(11, 20)}},
      {"ALL", 25, {Searching::Range(1, 10), Searching::Range(11, 20), Searching::Range(21, 25)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ASSERT_TRUE(s.session.Search(c.query));
    EXPECT_EQ(s.session.HitCount(), c.hits);
    EXPECT_EQ(s.PageMfns(), c.pagesForward[0]);
    for (std::size_t page = 1; page < c.pagesForward.size(); ++page) {
      ASSERT_TRUE(s.session.NextPage());
      EXPECT_EQ(s.PageMfns(), c.pagesForward[page]);
    }
    // FirstHit counts from 1: on the last page of 25 hits it is 21.
    const int last = s.session.FirstHit();
    EXPECT_FALSE(s.session.NextPage()) << "\">>\" on the last page does nothing";
    EXPECT_EQ(s.session.FirstHit(), last);
    // Back to the first page, and "<<" there stays on it.
    for (std::size_t page = c.pagesForward.size(); page > 1; --page) ASSERT_TRUE(s.session.PrevPage());
    EXPECT_EQ(s.PageMfns(), c.pagesForward[0]);
    // Going back on the first page of a result still returns true, unlike NextPage at the end;
    // only the position shows that nothing moved.
    EXPECT_TRUE(s.session.PrevPage());
    EXPECT_EQ(s.session.FirstHit(), 1);
  }
}

TEST(SearchSession, DeletedHitsArePackedAndLockedOnesShown) {
  Searching s;
  // The index was built by the constructor above, so TEN still finds record 3.
  searchfx::DeleteWithoutIndex(kBiblio, 3);
  CTyxoDatabase other;  // another holder locks record 5
  other.Open(kBiblio);
  // The lock is held until UnlockRecord, that is, during the whole search and page read.
  ASSERT_EQ(other.Read(5, true), 0);

  ASSERT_TRUE(s.session.Search("TEN"));
  EXPECT_EQ(s.session.HitCount(), 10);
  // The count stays at the ten the index gives, but the page has nine rows: the deleted record is
  // skipped and no later hit is drawn in to fill the gap.
  EXPECT_EQ(s.PageMfns(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
  other.UnlockRecord();
  other.Close();
}

TEST(SearchSession, EverySearchEntersTheHistory) {
  Searching s;
  EXPECT_FALSE(s.session.Search("")) << "an empty query does nothing";
  // The refused query must not use up a set number either, since the numbers below start at #1.
  EXPECT_EQ(s.frame.GetSearchSetCount(), 0);

  ASSERT_TRUE(s.session.Search("TEN"));
  ASSERT_TRUE(s.session.Search("ZEBRA"));
  EXPECT_EQ(s.session.HitCount(), 0);
  EXPECT_EQ(s.session.StatusText(), "No records found.");
  // Set 2 is empty and set 1 has ten hits, so ten remain.
  ASSERT_TRUE(s.session.Search("#2 + #1 ^ \"ZEBRA\""));
  EXPECT_EQ(s.session.HitCount(), 10);
  EXPECT_EQ(s.session.StatusText(), "Found 10 records.");

  const std::vector<HistoryItem> items = HistoryComboItems(s.frame);
  // Three searches and the "<->" entry, which stands first; the sets follow with the newest on
  // top.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "<->");
  EXPECT_EQ(items[1].text, "#3 (BIBLIO) T=10 :#2 + #1 ^ \"ZEBRA\"");
  EXPECT_EQ(items[1].setNumber, 3);
  EXPECT_EQ(items[2].text, "#2 (BIBLIO) T=0 :ZEBRA");
  EXPECT_EQ(items[3].text, "#1 (BIBLIO) T=10 :TEN");
  // Each reference is replaced by the query of its set in parentheses, while the quoted term stays
  // as typed.
  EXPECT_EQ(FindSearchSet(s.frame, 3)->queryExpanded, "( ZEBRA ) + ( TEN ) ^ \"ZEBRA\"");

  // A set that used references is stored expanded, so referring to it runs the whole search.
  ASSERT_TRUE(s.session.Search("#3 * TWENTY"));
  // The set holds records 1 to 10 and TWENTY records 1 to 20, so the intersection is ten.
  EXPECT_EQ(FindSearchSet(s.frame, 4)->queryExpanded, "( ( ZEBRA ) + ( TEN ) ^ \"ZEBRA\" ) * TWENTY");
  EXPECT_EQ(s.session.HitCount(), 10);
}

TEST(SearchSession, AnExpansionPastTheLimitIsNotRun) {
  Searching s;
  // One term among 20,000 blanks: a long query the engine runs (blanks around a term are trimmed).
  const std::string longQuery = "TEN" + std::string(20000, ' ');
  ASSERT_TRUE(s.session.Search(longQuery));
  EXPECT_EQ(s.session.HitCount(), 10);
  // Expanding both references would take more than 40,000 characters. Search still returns true
  // and the set enters the history, but with an empty expansion and no hits.
  ASSERT_TRUE(s.session.Search("#1 + #1"));
  EXPECT_EQ(s.session.HitCount(), 0);
  EXPECT_EQ(s.session.StatusText(), "No records found.");
  EXPECT_EQ(FindSearchSet(s.frame, 2)->queryExpanded, "");
  EXPECT_EQ(FindSearchSet(s.frame, 2)->hits, 0);
  EXPECT_TRUE(s.session.PageRows(245).empty());
}

TEST(SearchSession, RebindingStartsTheCountAgain) {
  Searching s;
  fixture::MakeDatabase(s.cat.tmp, "c/cat/maps/maps", searchfx::PagingRecords(3));
  searchfx::Index(s.cat.tmp, "c/cat/maps/maps");
  ASSERT_TRUE(s.session.Search("ALL"));
  ASSERT_TRUE(s.session.NextPage());
  ASSERT_TRUE(s.session.NextPage());
  // Two steps of ten from hit 1. The position is moved on purpose, so that the checks after Bind
  // can see it go back.
  EXPECT_EQ(s.session.FirstHit(), 21);

  s.session.Bind("MAPS", "C:\\cat\\maps\\maps.mst");
  EXPECT_EQ(s.session.DatabaseName(), "MAPS");
  EXPECT_EQ(s.session.CurrentQuery(), "ALL") << "the query stays";
  EXPECT_EQ(s.session.HitCount(), 0);
  EXPECT_EQ(s.session.FirstHit(), 1);
  EXPECT_FALSE(s.session.NextPage());
  // With no result PrevPage returns false, whereas on the first page of a result it returns true.
  EXPECT_FALSE(s.session.PrevPage());
  // Choosing another display field calls for the page again; after Bind there are no hits left to
  // show.
  s.session.RerunForDisplayField();
  EXPECT_TRUE(s.session.PageRows(245).empty()) << "no page of the new database is read with the old count";

  ASSERT_TRUE(s.session.Search("ALL"));
  EXPECT_EQ(s.session.HitCount(), 3);
  EXPECT_EQ(s.PageMfns(), (std::vector<int>{1, 2, 3}));
  // Binding does not clear the history: the search in the second database becomes set 2.
  EXPECT_EQ(FindSearchSet(s.frame, 2)->databaseName, "MAPS");
}

TEST(SearchSession, AccentedQueriesAreConvertedToTheDatabaseCodePage) {
  // The record holds "Café", stored in the database code page (CP850: é is 0x82).
  fixture::Catalog cat("1006 a\n245 10^aCaf\xC3\xA9 society\n\n1006 a\n245 10^aCafe society\n\n");
  searchfx::Index(cat.tmp, "c/cat/biblio/biblio");
  CMainFrame frame;
  CSearchSession session(frame);
  session.Bind("BIBLIO", kBiblio);
  ASSERT_TRUE(session.Search("caf\xE9"));  // typed on screen: Windows-1252
  // One hit, not two: the accented letter is not treated as a plain "e", so the second record
  // stays out. The lower-case query still finds the capital C.
  ASSERT_EQ(session.HitCount(), 1);
  const std::vector<ResultRow> rows = session.PageRows(245);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].mfn, 1);
  // The text comes back in Windows-1252, with the letter as 0xE9 again and not as the stored 0x82.
  EXPECT_EQ(rows[0].text, "10;Caf\xE9 society");
  session.CloseDatabase();
}

}  // namespace

namespace {

// Pushes sets straight into the frame, without a session, to get a history longer than the list
// shows.
TEST(SearchHistory, TheComboListsTheNewestThousand) {
  CMainFrame frame;
  for (int i = 1; i <= 1500; ++i) {
    CSearchSet set;
    set.databaseName = "BIBLIO";
    // Sets are numbered from 1 in the order they are pushed.
    set.setNumber = frame.GetSearchSetCount() + 1;
    set.hits = i % 7;
    set.queryTyped = "q" + std::to_string(i);
    frame.PushSearchSet(set);
  }
  const std::vector<HistoryItem> items = HistoryComboItems(frame);
  // 1000 sets, from #1500 down to #501, and the "<->" entry.
  ASSERT_EQ(items.size(), 1001u);
  EXPECT_EQ(items[0].text, "<->");
  EXPECT_EQ(items[0].setNumber, 0);
  // The hits follow from i % 7: 1500 gives 2 and 501 gives 4.
  EXPECT_EQ(items[1].text, "#1500 (BIBLIO) T=2 :q1500");
  EXPECT_EQ(items[1000].text, "#501 (BIBLIO) T=4 :q501");
  EXPECT_EQ(FindSearchSet(frame, 1)->queryTyped, "q1") << "references reach the whole history";
  // A number beyond the newest set gives an empty optional.
  EXPECT_FALSE(FindSearchSet(frame, 1501).has_value());
}

}  // namespace
