// The query of a search request: access points, truncation, the PQF and display forms, each PQF
// query read back by YAZ's own PQF parser.
#include <gtest/gtest.h>

#include <yaz/odr.h>
#include <yaz/pquery.h>
#include <yaz/querytowrbuf.h>
#include <yaz/wrbuf.h>

#include <string>

#include "z3950/z_query.h"

namespace {

// The query as YAZ's PQF parser reads it, in YAZ's canonical form; "" when it refuses it.
std::string ParsedByYaz(const std::string& pqf) {
  // The parsed query lives in the memory of odr, so it has to be printed before odr is destroyed.
  // A refused query gives a null pointer and leaves the result empty.
  YAZ_PQF_Parser parser = yaz_pqf_create();
  ODR odr = odr_createmem(ODR_ENCODE);
  std::string out;
  if (Z_RPNQuery* rpn = yaz_pqf_parse(parser, odr, pqf.c_str())) {
    WRBUF buffer = wrbuf_alloc();
    yaz_rpnquery_to_wrbuf(buffer, rpn);
    // The text belongs to the buffer and is copied into out before the buffer is destroyed.
    out = wrbuf_cstr(buffer);
    wrbuf_destroy(buffer);
  }
  odr_destroy(odr);
  yaz_pqf_destroy(parser);
  return out;
}

// The arguments read like the search form from left to right: term, access point, operator, next
// term. Operator o1 joins terms 1 and 2, and o2 joins terms 2 and 3.
ZQueryTerms Terms(std::string t1, int a1, int o1 = 0, std::string t2 = "", int a2 = 0, int o2 = 0, std::string t3 = "",
                  int a3 = 0) {
  ZQueryTerms q;
  q.terms = {std::move(t1), std::move(t2), std::move(t3)};
  q.accessPoints = {a1, a2, a3};
  q.operators = {o1, o2};
  return q;
}

}  // namespace

TEST(ZQuery, AccessPointsGiveTheirBib1UseAttributes) {
  const int expected[] = {1003, 1005, 1006, 4, 5, 6, 7, 7, 31, 1016, 1016};
  // The table needs an entry for every item below kZAccessPointCount, or the loop would read past
  // its end.
  for (int item = 0; item < kZAccessPointCount; ++item) EXPECT_EQ(Bib1AccessPoints(item), expected[item]) << item;
  // An item outside the list, on either side, gets the same attribute as items 9 and 10.
  EXPECT_EQ(Bib1AccessPoints(-1), 1016);
  EXPECT_EQ(Bib1AccessPoints(11), 1016);
  EXPECT_EQ(AccessPointPqf(7), "@attr 1=7 ") << "item 7 gives the attribute of item 6";
  // The trailing blank is part of the result, so a term can be appended directly.
  EXPECT_EQ(AccessPointPqf(3), "@attr 1=4 ");
}

TEST(ZQuery, OperatorsAndLimits) {
  EXPECT_EQ(OperatorPqf(0), "@and ");
  EXPECT_EQ(OperatorPqf(1), "@or ");
  EXPECT_EQ(OperatorPqf(2), "@not ");
  // An unknown operator code counts as "and", in the query here and in the display form below.
  EXPECT_EQ(OperatorPqf(5), "@and ");
  EXPECT_EQ(OperatorDisplay(0), " * ");
  EXPECT_EQ(OperatorDisplay(1), " + ");
  EXPECT_EQ(OperatorDisplay(2), " not ");
  EXPECT_EQ(OperatorDisplay(-1), " * ");
  // The limit may arrive with the wording of its list entry; what follows the number is cut off,
  // even a single blank.
  EXPECT_EQ(StoredLimit("10 records"), "10");
  EXPECT_EQ(StoredLimit("100 records"), "100");
  EXPECT_EQ(StoredLimit("500 "), "500");
}

// A "$" at the end becomes the attribute 5=1 and one at the start 5=2. With a "$" at both ends, or
// inside the word, the text stays as typed. A term containing a blank is quoted instead, and its
// outer "$" is dropped without any attribute, so "world hist$" becomes the plain phrase "world
// hist".
TEST(ZQuery, Truncation) {
  struct Case {
    const char* typed;
    const char* result;
  } cases[] = {
      {"history", "history"},
      {"world history", "\"world history\""},
      {"hist$", "@attr 5=1 hist"},
      {"$ology", "@attr 5=2 ology"},
      {"$hist$", "$hist$"},
      {"world hist$", "\"world hist\""},
      {"$world hist", "\"world hist\""},
      {"wor$ld", "wor$ld"},
      {" leading", " leading"},  // a blank at position 0 quotes nothing
      {"$", "$"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyTruncation(c.typed), c.result) << c.typed;
}

// Operators stand in front of their operands, and three terms group from the left: "@not @or
// whales sea fiction" means (whales or sea) not fiction. The display form keeps the typed order
// and the "$" signs.
TEST(ZQuery, PqfAndDisplayFormsAreReadByYazAsMeant) {
  struct Case {
    ZQueryTerms query;
    std::string pqf;
    std::string display;
    std::string yaz;  // YAZ's reading of the PQF
  } cases[] = {
      {Terms("melville", 0), "@attr 1=1003 melville", "melville", "@attrset Bib-1 @attr 1=1003 melville"},
      {Terms("melville", 0, 0, "moby", 3), "@and @attr 1=1003 melville @attr 1=4 moby", "melville * moby",
       "@attrset Bib-1 @and @attr 1=1003 melville @attr 1=4 moby"},
      {Terms("whales", 9, 1, "sea", 4, 2, "fiction", 8),
       "@not  @or  @attr 1=1016 whales @attr 1=5 sea @attr 1=31 fiction", "whales + sea not fiction",
       "@attrset Bib-1 @not @or @attr 1=1016 whales @attr 1=5 sea @attr 1=31 fiction"},
      {Terms("a", 1, 0, "b", 2, 0, "c", 5), "@and  @and  @attr 1=1005 a @attr 1=1006 b @attr 1=6 c", "a * b * c",
       "@attrset Bib-1 @and @and @attr 1=1005 a @attr 1=1006 b @attr 1=6 c"},
      {Terms("world history", 3), "@attr 1=4 \"world history\"", "world history",
       "@attrset Bib-1 @attr 1=4 \"world history\""},
      {Terms("hist$", 3), "@attr 1=4 @attr 5=1 hist", "hist$", "@attrset Bib-1 @attr 5=1 @attr 1=4 hist"},
      {Terms("$ology", 3, 1, "9780000000002", 7), "@or @attr 1=4 @attr 5=2 ology @attr 1=7 9780000000002",
       "$ology + 9780000000002", "@attrset Bib-1 @or @attr 5=2 @attr 1=4 ology @attr 1=7 9780000000002"},
      {Terms("$hist$", 3), "@attr 1=4 $hist$", "$hist$", "@attrset Bib-1 @attr 1=4 $hist$"},
      {Terms("world hist$", 0), "@attr 1=1003 \"world hist\"", "world hist$", "@attrset Bib-1 @attr 1=1003 \"world hist\""},
      // "<" and ">" would open a field of the stored request: they become "[" and "]".
      {Terms("a<b>c", 3, 0, "x>", 0), "@and @attr 1=4 a[b]c @attr 1=1003 x]", "a[b]c * x]",
       "@attrset Bib-1 @and @attr 1=4 a[b]c @attr 1=1003 x]"},
      // Term 3 without term 2 (the form refuses it) builds the one-term form.
      {Terms("alone", 0, 0, "", 0, 1, "third", 0), "@attr 1=1003 alone", "alone + third", "@attrset Bib-1 @attr 1=1003 alone"},
  };
  for (const Case& c : cases) {
    const std::string pqf = BuildPqfQuery(c.query);
    // The exact text is compared, including the doubled blanks that the three-term form puts
    // around its operators.
    EXPECT_EQ(pqf, c.pqf);
    EXPECT_EQ(BuildDisplayText(c.query), c.display);
    // YAZ's canonical form has single blanks and may order attributes differently, with 5=1 before
    // 1=4, so it has a column of its own. A query that YAZ refuses would come back as "" and fail
    // here.
    EXPECT_EQ(ParsedByYaz(pqf), c.yaz) << pqf;
  }
}
