/*
 * Checks a term browser against a small indexed catalogue. Each listing or paging case makes its
 * own Dictionary, which indexes the records, opens the database and hands it to the browser, so no
 * case starts from another's list position. The cases then move the list with ListFrom, NextPage
 * and PrevPage and look at its first term, last term and length. The two text cases need no
 * database, as they call LineText and QueryTerm on the class itself.
 */
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "db/codepage_conversion.h"
#include "search/term_browser.h"
#include "search_fixture.h"

namespace {

// Terms T000 to T249 (one record each, subject headings), plus the terms the records' other
// fields give under the subject index only.
struct Dictionary {
  explicit Dictionary(int terms = 250) : cat(Records(terms)) {
    searchfx::Index(cat.tmp, "c/cat/biblio/biblio", "1 0 v650^a\n");
    EXPECT_EQ(db.Open("C:\\cat\\biblio\\biblio.mst"), 1);
    browser.SetDatabase(db);
  }
  ~Dictionary() { db.Close(); }

  static const char* Records(int terms) {
    // Static, so the returned pointer stays valid after the call; the next call overwrites the
    // text. Padding to three digits makes text order equal number order (7 gives T007). The pad
    // length is unsigned, so at most 1000 terms can be asked for.
    static std::string text;
    text.clear();
    for (int i = 0; i < terms; ++i) {
      std::string n = std::to_string(i);
      text += "650 #0^aT" + std::string(3 - n.size(), '0') + n + "\n\n";
    }
    return text.c_str();
  }
  static std::string Term(int i) {
    std::string n = std::to_string(i);
    return "T" + std::string(3 - n.size(), '0') + n;
  }
  std::string First() const { return browser.Lines().empty() ? "" : browser.Lines().front().term; }
  std::string Last() const { return browser.Lines().empty() ? "" : browser.Lines().back().term; }
  std::size_t Count() const { return browser.Lines().size(); }

  // Declared first, so the catalogue is built before the database opens and is destroyed after db
  // and browser.
  fixture::Catalog cat;
  CTyxoDatabase db;
  CTermBrowser browser;
};

TEST(TermBrowser, ListsAHundredTermsFromThePrefix) {
  Dictionary d;
  d.browser.ListFrom("");
  EXPECT_EQ(d.Count(), 100u);
  EXPECT_EQ(d.First(), "T000");
  EXPECT_EQ(d.Last(), "T099");
  EXPECT_EQ(d.browser.Lines()[0].postings, 1);

  d.browser.ListFrom("t0995  ");  // between T099 and T100, trailing blanks ignored, folded
  EXPECT_EQ(d.First(), "T100");
  // T230 to T249 are the only terms left from here, so the page is short: 250 - 230 = 20.
  d.browser.ListFrom("t23");
  EXPECT_EQ(d.First(), "T230");
  EXPECT_EQ(d.Last(), "T249");
  EXPECT_EQ(d.Count(), 20u);
  d.browser.ListFrom("U");  // past every term: the dictionary's last term
  EXPECT_EQ(d.First(), "T249");
  EXPECT_EQ(d.Count(), 1u);
}

TEST(TermBrowser, PagesForwardAndBackAtBothEnds) {
  Dictionary d;
  d.browser.ListFrom("");
  d.browser.NextPage();
  EXPECT_EQ(d.First(), "T100");
  d.browser.NextPage();
  EXPECT_EQ(d.First(), "T200");
  EXPECT_EQ(d.Last(), "T249");
  d.browser.NextPage();
  EXPECT_EQ(d.First(), "T200") << "\">>\" on the last page changes nothing";
  EXPECT_EQ(d.Count(), 50u);

  d.browser.PrevPage();  // exactly 200 terms precede: the 100 before
  EXPECT_EQ(d.First(), "T100");
  EXPECT_EQ(d.Last(), "T199");
  d.browser.PrevPage();  // exactly 100 precede
  EXPECT_EQ(d.First(), "T000");
  EXPECT_EQ(d.Last(), "T099");
  d.browser.PrevPage();
  EXPECT_EQ(d.First(), "T000") << "\"<<\" on the first page shows the first page again";
  EXPECT_EQ(d.Count(), 100u);

  // Only 50 terms precede T050, yet the page is filled forward to T099 rather than stopping before
  // T050.
  d.browser.ListFrom("T050");
  d.browser.PrevPage();  // fewer than 100 precede: the first page
  EXPECT_EQ(d.First(), "T000");
  EXPECT_EQ(d.Count(), 100u);
}

TEST(TermBrowser, AnEmptyDictionaryListsNothing) {
  Dictionary d(0);
  d.browser.ListFrom("");
  EXPECT_EQ(d.Count(), 0u);
  d.browser.NextPage();
  d.browser.PrevPage();
  EXPECT_EQ(d.Count(), 0u);
}

TEST(TermBrowser, LinesShowTheCountInSevenColumns) {
  // Five blanks pad "12" to seven columns and two more separate the term, so a seven-digit count
  // still stands clear of it.
  EXPECT_EQ(CTermBrowser::LineText({12, "WHALES"}), "12       WHALES");
  EXPECT_EQ(CTermBrowser::LineText({1234567, "X"}), "1234567  X");
  EXPECT_EQ(CTermBrowser::LineText({1, "CAF\x90"}), "1        CAF\xC9") << "converted for the screen";
}

TEST(TermBrowser, TermsTheQueryLanguageWouldReadOtherwiseAreQuoted) {
  // Position decides the quoting: "#" counts only before a digit, and "$" at the end but not at
  // the start.
  const std::pair<const char*, const char*> cases[] = {
      {"WHALES", "WHALES"},
      {"SMITH, JOHN", "SMITH, JOHN"},
      {"WHALES   ", "WHALES"},
      {"A+B", "\"A+B\""},
      {"C*", "\"C*\""},
      {"X^Y", "\"X^Y\""},
      {"(1984)", "\"(1984)\""},        // a parenthesis at the start too
      {"BOOK (NEW)", "\"BOOK (NEW)\""},
      {"END)", "\"END)\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"#1 HIT", "\"#1 HIT\""},
      {"# SIGN", "# SIGN"},
      {"US$", "\"US$\""},
      {"$5", "$5"},
      {"CAF\x90", "CAF\xC9"},  // converted from the database code page
  };
  for (const auto& [raw, query] : cases) EXPECT_EQ(CTermBrowser::QueryTerm(raw), query) << raw;
}

}  // namespace
