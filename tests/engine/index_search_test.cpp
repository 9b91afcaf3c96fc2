// The search language against a small catalogue.
#include "index_test_support.h"

namespace {

using namespace indextest;
using Hits = std::vector<int>;

// Four records with known terms are indexed once for each test, and the tests then search them
// through one lazily opened space. Each expected hit list can be worked out from these records:
// "whales" is a heading in MFN 1 and 4 but a title word in MFN 3, so it can tell the FST lines
// apart.
class IndexSearch : public IndexTest {
 protected:
  void SetUp() override {
    WriteFst("1 0 v1\n10 0 v100^a\n20 4 v245\n30 0 v650^a\n");
    source.Add(MakeRecord({{1, "12"}, {100, "1 ^aSmith, John"}, {245, "Moby Dick"}, {650, " 0^aWhales"}}));
    source.Add(MakeRecord({{1, "120"}, {100, "1 ^aSmith, Jane"}, {245, "The sea"}, {650, " 0^aSea (Ocean)"}}));
    source.Add(MakeRecord({{1, "1200"}, {100, "1 ^aSmithson, Ann"}, {245, "Whales and dolphins"},
                           {650, " 0^aSays \"hi\""}}));
    source.Add(MakeRecord({{1, "7"}, {245, "Dick Whittington"}, {650, " 0^aWhales"}, {650, " 0^aCats"}}));
    IndexAll();
  }
};

TEST_F(IndexSearch, ExpressionsGiveTheirHits) {
  struct Case {
    // The hits are MFNs in ascending order. For "whales ^ dick + sea", {1,3,4} without {1,4}
    // leaves {3}, and adding {2} gives {2,3}.
    const char* expression;
    Hits hits;
  } cases[] = {
      {"dick", {1, 4}},
      {"WHALES", {1, 3, 4}},
      // * and ^ bind tighter than +; all are left associative.
      {"sea + moby * whales", {1, 2}},
      {"(sea + moby) * whales", {1}},
      {"whales ^ dick + sea", {2, 3}},
      {"whales ^ (dick + sea)", {3}},
      {"whales ^ moby * dick", {4}},
      {"whales ^ (moby * dick)", {3, 4}},
      {"whales ^ dick ^ moby", {3}},
      {"((dick))", {1, 4}},
      // Blanks around a term are trimmed, blanks inside kept; CR and LF are blanks.
      {"smith, john", {1}},
      {"   Smith, John   ", {1}},
      {"smith,  john", {}},
      {"smith, john\r\n+\r\nsea", {1, 2}},
      {"smith,\r\njohn", {}},
      // Exact match: 12 is not 120.
      {"12", {1}},
      {"12 + 7", {1, 4}},
      // $ makes a prefix.
      {"12$", {1, 2, 3}},
      {"120$", {2, 3}},
      {"smith$", {1, 2, 3}},
      {"smith, $", {1, 2}},
      {"zzz$", {}},
      {"$", {1, 2, 3, 4}},
      // Quoted terms are literal; "" is one quote.
      {"\"sea (ocean)\"", {2}},
      {"\"SAYS \"\"HI\"\"\"", {3}},
      {"\"sea (oc\"$", {2}},
      {"\"a+b*c\"", {}},
      {"\"sea (ocean)\" * \"12\"$", {2}},
      // Qualifiers keep postings of the FST line ids named.
      {"whales/(30)", {1, 4}},
      {"whales /(20)", {3}},
      {"whales/( 20 , 30 )", {1, 3, 4}},
      {"whales/(99)", {}},
      {"\"whales\"/(20)", {3}},
      {"wha$/(20)", {3}},
      {"whales/(30) ^ dick/(20)", {}},
      {"whales/(30) ^ dick/(1)", {1, 4}},
      // A slash without a parenthesis is part of the term.
      {"whales/20", {}},
      {"nothing", {}},
  };
  // The returned count and the hit list are checked separately, and the expression is printed so
  // that a failing row can be found.
  for (const auto& c : cases) {
    int n = Space().Search(c.expression, source.NextMfn());
    EXPECT_EQ(n, static_cast<int>(c.hits.size())) << c.expression << ": " << Space().LastError();
    EXPECT_EQ(Hits(Space().Hits().begin(), Space().Hits().end()), c.hits) << c.expression;
  }
}

TEST_F(IndexSearch, SyntaxErrorsGiveNoHitsAndClearThePreviousResult) {
  // 300 nested parentheses and 12001 joined terms are well formed but too large, and must fail as
  // syntax errors instead of exhausting the parser.
  std::string deep = std::string(300, '(') + "dick" + std::string(300, ')');
  std::string wide = "dick";
  for (int i = 0; i < 12000; ++i) wide += "+dick";
  const char* cases[] = {"",       "   ",     "\r\n",     "+",          "dick +",  "+ dick", "(dick",
                         "dick)",  "dick (moby)", "\"dick", "\"dick\" moby", "dick/(x)", "dick/()", "dick/(1",
                         "()",     "dick * * moby", "dick/(1) moby", "(dick)/(1)", deep.c_str(), wide.c_str()};
  for (const char* expression : cases) {
    // A good search first leaves two hits behind, so a result that survived the failed search
    // would show up below.
    ASSERT_EQ(Space().Search("dick", source.NextMfn()), 2);
    EXPECT_EQ(Space().Search(expression, source.NextMfn()), tyxo::ix::kSyntaxError)
        << std::string(expression).substr(0, 40);
    EXPECT_EQ(Space().HitCount(), 0);
    int out[4] = {};
    EXPECT_EQ(Space().GetHitMfns(1, 4, out), 0);
    EXPECT_NE(Space().LastError().find("offset"), std::string::npos) << Space().LastError();
  }
  // Nesting as such is allowed: 100 levels still give the two hits of the bare term.
  EXPECT_EQ(Space().Search(std::string(100, '(') + "dick" + std::string(100, ')'), source.NextMfn()), 2);
}

TEST_F(IndexSearch, HitsAreBelowTheNextMfnAndReadByRange) {
  // The second argument is an exclusive upper limit. MFN 4 also has "whales", but with a next MFN
  // of 4 it is left out.
  EXPECT_EQ(Space().Search("whales + sea", 4), 3);
  EXPECT_EQ(Hits(Space().Hits().begin(), Space().Hits().end()), (Hits{1, 2, 3}));

  ASSERT_EQ(Space().Search("whales + sea", source.NextMfn()), 4);
  struct Range {
    // Both ends are inclusive and ranges are cut to what exists: 3..10 gives two hits, 0..1 gives
    // one, and a reversed range gives none.
    int first, last;
    Hits hits;
  } ranges[] = {{1, 1, {1}}, {2, 3, {2, 3}}, {3, 10, {3, 4}}, {0, 1, {1}}, {5, 6, {}}, {3, 2, {}}};
  for (const auto& r : ranges) {
    int out[10] = {};
    int n = Space().GetHitMfns(r.first, r.last, out);
    EXPECT_EQ(Hits(out, out + n), r.hits) << r.first << ".." << r.last;
  }
  // Reading does not consume: the result stays for the next reader.
  int again[4] = {};
  EXPECT_EQ(Space().GetHitMfns(1, 4, again), 4);
  EXPECT_EQ(Hits(again, again + 4), (Hits{1, 2, 3, 4}));
}

TEST_F(IndexSearch, TermsAreFoldedWithTheCurrentUpperCaseTable) {
  EXPECT_EQ(Find("moby"), Hits{1});
  // With a table that leaves lower case alone, lower-case input no longer matches.
  auto tables = std::make_shared<tyxo::CharTables>(*tyxo::CurrentCharTables());
  // Mapping each letter to itself turns folding off for a to z. The index was built with the
  // earlier table, so its terms stay in upper case.
  for (int b = 'a'; b <= 'z'; ++b) tables->upper[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
  // The table is shared by the whole process; TearDown puts the default back for the next test.
  tyxo::SetCharTables(tables);
  EXPECT_EQ(Find("moby"), Hits{});
  EXPECT_EQ(Find("MOBY"), Hits{1});
}

TEST_F(IndexSearch, LongTermsMatchOnTheirFirst30Bytes) {
  std::string heading = "A very long subject heading that goes on and on";
  source.Add(MakeRecord({{650, " 0^a" + heading}}));
  // The fixture used MFN 1 to 4, so the added record is 5, and it alone needs indexing.
  ASSERT_EQ(Space().IndexRecord(source, 5), 0);
  EXPECT_EQ(Find(heading), Hits{5});
  // The text differs only after byte 30, so both terms are cut to the same key.
  EXPECT_EQ(Find(heading.substr(0, 30) + " but differently"), Hits{5});
  // 29 bytes are one short of the stored key, so an exact search misses and only the prefix search
  // below finds it.
  EXPECT_EQ(Find(heading.substr(0, 29)), Hits{});
  EXPECT_EQ(Find(heading.substr(0, 29) + "$"), Hits{5});
}

}  // namespace
