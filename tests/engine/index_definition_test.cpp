// Index definitions: FST lines, stop words, term folding and technique 4 words.
#include <gtest/gtest.h>

#include "engine/index/fst.h"
#include "engine/index/stop_words.h"
#include "engine/index/term_extractor.h"
#include "engine/index/term_folding.h"
#include "index_fixtures.h"

namespace {

using tyxo::ix::FstLine;
using tyxo::ix::ParseFst;

// Follows an index definition from its text to the postings it yields. ParseFst turns the text
// into lines, a compiler turns the lines into formats, and TermExtractor applies both to a record
// with the stop words and character tables. Folding and word cutting are tested by themselves
// first, since extraction depends on them. The last test pins down which changes alter the
// extractor's two hashes.
TEST(IndexFst, ParsesLinesWithEitherLineEnd) {
  struct Case {
    const char* text;
    std::vector<FstLine> lines;
  } cases[] = {
      {"1 0 v1\r\n2 4 mhl,v245\r\n", {{1, 0, "v1"}, {2, 4, "mhl,v245"}}},
      {"1 0 v1\n2 4 v245", {{1, 0, "v1"}, {2, 4, "v245"}}},  // last line without a line end
      {"\r\n  10   0   v100^a, v700^a\n\n", {{10, 0, "v100^a, v700^a"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    auto r = ParseFst(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(r.lines, c.lines) << c.text;
  }
}

TEST(IndexFst, RefusesOtherTechniquesAndMalformedLines) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 0 v1\n2 1 v245\n", "line 2: technique 1 is not supported"},
      {"1 8 v1", "technique 8 is not supported"},
      {"x 0 v1", "line 1: the line id must be a number"},
      {"1 0", "the format is missing"},
      {"1 0x v1", "a blank must follow the technique"},
  };
  for (const auto& c : cases) {
    auto r = ParseFst(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    // Looks for a part of the message, so a case may leave out the line number.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
    EXPECT_TRUE(r.lines.empty());
  }
}

TEST(IndexStopWords, OneWordALineBlanksIgnored) {
  // The words keep their case here; matching without regard to case is left to the extractor.
  EXPECT_EQ(tyxo::ix::ParseStopWords("the\r\n and \n\nOF"), (std::vector<std::string>{"the", "and", "OF"}));
  EXPECT_TRUE(tyxo::ix::ParseStopWords("").empty());
}

TEST(IndexTerms, FoldsWithTheUpperCaseTableAndCutsAt30Bytes) {
  auto tables = tyxo::DefaultCharTables();
  EXPECT_EQ(tyxo::ix::FoldTerm("smith, john", tables), "SMITH, JOHN");
  EXPECT_EQ(tyxo::ix::FoldTerm(std::string(40, 'a'), tables), std::string(30, 'A'));
  // CP850: 0x81 (u with diaeresis) folds to 0x9A.
  EXPECT_EQ(tyxo::ix::FoldTerm("\x81", tables), "\x9A");
  // The tables are a local copy, so this change stays in the test. The result is not folded a
  // second time: 'a' becomes 'z' and remains so.
  tables.upper['a'] = 'z';
  EXPECT_EQ(tyxo::ix::FoldTerm("ab", tables), "zB");
}

TEST(IndexTerms, WordsAreRunsOfAlphabetBytes) {
  auto tables = tyxo::DefaultCharTables();
  std::vector<std::string> words;
  // Words come out unfolded, and digits count as alphabet bytes. The literal is split after \x81
  // because "be" would otherwise be read as more hex digits.
  tyxo::ix::ForEachWord("  Moby-Dick; or, the whale (1851)\x81" "ber", tables,
                        [&](std::string_view w) { words.emplace_back(w); });
  EXPECT_EQ(words, (std::vector<std::string>{"Moby", "Dick", "or", "the", "whale", "1851", "\x81" "ber"}));
  tables.alphabet['-'] = true;
  words.clear();
  tyxo::ix::ForEachWord("Moby-Dick", tables, [&](std::string_view w) { words.emplace_back(w); });
  EXPECT_EQ(words, (std::vector<std::string>{"Moby-Dick"}));
}

TEST(IndexTerms, ExtractionGivesIdsOccurrencesAndSequences) {
  int status = 0;
  std::string diagnostic;
  // Technique 0 makes the whole output of an occurrence one term, while technique 4 cuts it into
  // words.
  std::vector<FstLine> fst = {{10, 0, "v100^a"}, {20, 4, "v245"}, {30, 0, "v650^a"}};
  auto formats = indextest::SelectorCompiler()(fst, status, diagnostic);
  ASSERT_TRUE(formats);
  auto tables = std::make_shared<const tyxo::CharTables>(tyxo::DefaultCharTables());
  // The stop words are given in mixed case, and both must still drop "the" and "of" from the
  // lower-case text.
  tyxo::ix::TermExtractor ex(fst, *formats, {"the", "OF"}, tables);
  auto rec = indextest::MakeRecord({{100, "1 ^aMelville, Herman"},
                                    {245, "10^aMoby Dick :^bor the whale of the sea"},
                                    {650, " 0^aWhales^vFiction"},
                                    {650, " 0^a"},  // an empty term is dropped
                                    {650, " 0^aWhales"}});
  // The record comes from no source, so its number is set by hand; every posting below carries it.
  rec.mfn = 7;
  std::vector<tyxo::ix::TermPosting> out;
  ASSERT_EQ(ex.Extract(rec, out), 0);
  // A posting is mfn, line id, occurrence and sequence, and the output is sorted by term. Stop
  // words are dropped but still counted: Moby 1, Dick 2, or 3, the 4, whale 5, of 6, the 7, sea 8.
  // The empty second v650 likewise keeps its number, so the next WHALES has occurrence 3.
  std::vector<tyxo::ix::TermPosting> expected = {
      {"DICK", {7, 20, 1, 2}},   {"MELVILLE, HERMAN", {7, 10, 1, 1}}, {"MOBY", {7, 20, 1, 1}},
      {"OR", {7, 20, 1, 3}},     {"SEA", {7, 20, 1, 8}},              {"WHALE", {7, 20, 1, 5}},
      {"WHALES", {7, 30, 1, 1}}, {"WHALES", {7, 30, 3, 1}},
  };
  EXPECT_EQ(out, expected);
}

TEST(IndexTerms, BuildHashFollowsDefinitionStopWordsAndTables) {
  int status = 0;
  std::string diagnostic;
  // The two definitions differ only in the technique.
  std::vector<FstLine> a = {{1, 4, "v245"}}, b = {{1, 0, "v245"}};
  auto fa = indextest::SelectorCompiler()(a, status, diagnostic);
  auto fb = indextest::SelectorCompiler()(b, status, diagnostic);
  auto defaults = std::make_shared<const tyxo::CharTables>(tyxo::DefaultCharTables());
  auto changed = std::make_shared<tyxo::CharTables>(tyxo::DefaultCharTables());
  changed->alphabet['-'] = true;
  using tyxo::ix::TermExtractor;
  auto base = TermExtractor(a, *fa, {"the", "of"}, defaults);
  // Neither the order nor the case of the stop words may change the hash, as the terms stay the
  // same.
  EXPECT_EQ(base.BuildHash(), TermExtractor(a, *fa, {"OF", "the"}, defaults).BuildHash());
  EXPECT_NE(base.BuildHash(), TermExtractor(b, *fb, {"the", "of"}, defaults).BuildHash());
  EXPECT_NE(base.BuildHash(), TermExtractor(a, *fa, {"the"}, defaults).BuildHash());
  EXPECT_NE(base.BuildHash(), TermExtractor(a, *fa, {"the", "of"}, changed).BuildHash());
  // DefinitionHash leaves the character tables out, so it stays equal where BuildHash differs.
  EXPECT_EQ(base.DefinitionHash(), TermExtractor(a, *fa, {"the", "of"}, changed).DefinitionHash());
}

}  // namespace
