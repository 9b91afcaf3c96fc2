// The tyxo tool's index and format commands: reindex, search, terms and format.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_kit.h"
#include "testkit.h"

namespace fs = std::filesystem;

namespace {

// A database of three records with its index definition beside it under the same base name, loaded
// but not yet indexed. Field 245 is indexed by word and 650 as a whole heading, so "moby" and "SEA
// STORIES" are both terms.
struct IndexCliTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string db;
  void SetUp() override {
    db = tmp.Path() + "/cat";
    ASSERT_EQ(Run({"create", db}).status, 0);
    tmp.Write("cat.fst", "1 4 v245^a\r\n2 0 v650^a\r\n");
    tmp.Write("records.txt",
              "245 10^aMoby Dick\n650 #0^aWhales\n650 #0^aSea stories\n\n"
              "245 10^aCaf\xC3\xA9 society\n650 #0^aSea stories\n\n"
              "245 10^aThe whales of August\n650 #0^aWhales\n");
    ASSERT_EQ(Run({"load", db, tmp.Path() + "/records.txt"}).status, 0);
  }
  clitest::Run Run(const std::vector<std::string>& args) { return clitest::Tyxo(args, tmp.Path() + "/work"); }
};

TEST_F(IndexCliTest, ReindexThenSearchAndListTerms) {
  // Without an index the search must fail and point to reindex, and it must not leave an .ix file
  // behind.
  const auto before = Run({"search", db, "WHALES"});
  EXPECT_EQ(before.status, 1);
  EXPECT_NE(before.err.find("'tyxo reindex'"), std::string::npos) << before.err;
  EXPECT_FALSE(fs::exists(db + ".ix")) << "searching creates nothing";

  const auto reindex = Run({"reindex", db});
  ASSERT_EQ(reindex.status, 0) << reindex.err;
  EXPECT_NE(reindex.out.find("MFN 1 to 3"), std::string::npos) << reindex.out;

  // WHALES is in records 1 and 3, SEA STORIES in 1 and 2, AUGUST in 3. So the '+' gives 1, 2 and
  // 3, and '^' takes 3 away. Finding nothing is still a success with status 0.
  const struct {
    std::string expression;
    std::string out;
  } searches[] = {
      {"whales", "2 hits\n1\n3\n"},
      {"SEA STORIES * moby", "1 hit\n1\n"},
      {"caf\xC3\xA9", "1 hit\n2\n"},  // UTF-8 on the command line, CP850 in the database
      {"(SEA STORIES + WHALES) ^ AUGUST", "2 hits\n1\n2\n"},
      {"nothing", "0 hits\n"},
  };
  for (const auto& s : searches) {
    const auto r = Run({"search", db, s.expression});
    EXPECT_EQ(r.status, 0) << s.expression << ": " << r.err;
    EXPECT_EQ(r.out, s.out) << s.expression;
  }
  const auto bad = Run({"search", db, "WHALES *"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("-503"), std::string::npos) << bad.err;

  // The start key need not be a term itself: the list begins at the first term not below it,
  // whatever the case of its letters.
  EXPECT_EQ(Run({"terms", db, "s", "3"}).out, "      2  SEA STORIES\n      1  SOCIETY\n      1  THE\n");
  const auto all = Run({"terms", db});
  EXPECT_EQ(all.status, 0);
  // The first line takes 16 characters with its line break, and the other 6 are the padding of the
  // next count.
  EXPECT_EQ(all.out.substr(0, 22), "      1  AUGUST\n      ") << all.out;
  EXPECT_NE(all.out.find("      1  CAF\xC3\x89\n"), std::string::npos) << "folded, shown in UTF-8";
  // Terms counts postings, not records: one from the heading of MFN 1 and two from the title and
  // heading of MFN 3. The search above gives 2 hits for the same term.
  EXPECT_NE(all.out.find("      3  WHALES\n"), std::string::npos) << "title words and headings";
  EXPECT_EQ(Run({"terms", db, "ZZZ"}).out, "") << "past the last term";
}

TEST_F(IndexCliTest, ReindexNeedsAnIndexDefinitionAndRebuildsAnEmptyDatabase) {
  fs::remove(db + ".fst");
  const auto none = Run({"reindex", db});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find(".fst"), std::string::npos) << none.err;

  // An empty database still gets an index file, so listing its terms succeeds and prints nothing.
  tmp.Write("empty.fst", "1 0 v1\n");
  ASSERT_EQ(Run({"create", tmp.Path() + "/empty"}).status, 0);
  const auto empty = Run({"reindex", tmp.Path() + "/empty"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_TRUE(fs::exists(tmp.Path() + "/empty.ix"));
  const auto terms = Run({"terms", tmp.Path() + "/empty"});
  EXPECT_EQ(terms.status, 0);
  EXPECT_EQ(terms.out, "");

  // The second column is the technique. An unsupported one makes reindex refuse the definition,
  // with the word in its message.
  tmp.Write("cat.fst", "1 7 v245\n");
  const auto refused = Run({"reindex", db});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("technique"), std::string::npos) << refused.err;
}

TEST_F(IndexCliTest, FormatPrintsTheOutputAndTheResult) {
  tmp.Write("work/title.pft", "mhl,v245^a,\" (\"v650^a\")\"");
  const struct {
    std::vector<std::string> args;
    int status;
    // The result is the length in the database's CP850, not in the printed UTF-8: "Café society"
    // counts 12 though it prints as 13 bytes, and " (Sea stories)" adds 14 to make 26. An absent
    // field prints no text line, and a negative result goes with exit status 1.
    std::string out;
  } cases[] = {
      {{"2", "mhl,v245^a"}, 0, "Caf\xC3\xA9 society\nresult 12\n"},
      {{"2", "@title.pft"}, 0, "Caf\xC3\xA9 society (Sea stories)\nresult 26\n"},
      {{"1", "v999"}, 0, "result 0\n"},
      {{"1", "v245^a,'"}, 1, "result -503\n"},
      {{"1", "@missing.pft"}, 1, "result -507\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"format", db};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
  EXPECT_NE(Run({"format", db, "1", "v245^a,'"}).err.find("byte"), std::string::npos) << "the diagnostic names the offset";
  const auto past = Run({"format", db, "9", "v245"});
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.err.find("MFN 9"), std::string::npos) << past.err;
}

}  // namespace
