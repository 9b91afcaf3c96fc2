/*
 * Checks how the punctuation that ends a subfield is chosen from the code of the subfield after
 * it. A table built in memory drives the checks of rule order and of single values, so those need
 * no catalogue; the loading test builds a small database in a temporary folder and reads the same
 * kind of table from it. Rule order matters throughout, because both stripping old punctuation and
 * appending new punctuation walk an entry's rules in the order AddRule left them.
 */
#include "editor/punctuation.h"

#include <gtest/gtest.h>

#include "catalog_fixture.h"

namespace {

PunctuationRule Rule(const std::string& next, const std::string& punctuation) { return {next, punctuation}; }

// The rules of a title: the demo catalogue's 245 $a, plus an entry with a rule for any following
// subfield, one whose blank-only rule stands before the rule that would strip, and one whose
// stored punctuation has blanks around it.
PunctuationTable Table() {
  PunctuationTable t;
  // The braces give the key (tag and subfield code), no rules yet, and the end signs. Rules go in
  // through AddRule, which places them by length; filling the list directly would bypass that
  // order.
  PunctuationEntry title{"245a", {}, {"?", "!"}};
  for (const auto& r : {Rule("b", " :"), Rule("c", " /"), Rule("n", "."), Rule("p", "."), Rule("_", ".")}) title.AddRule(r);
  t.Add(245, title);
  PunctuationEntry extent{"300a", {}, {}};
  // Added first but shorter than " :", so it ends up second: before ^b, "312 pages" gains " :" and
  // then "+".
  extent.AddRule(Rule("*", "+"));
  extent.AddRule(Rule("b", " :"));
  t.Add(300, extent);
  PunctuationEntry blanks{"500a", {}, {}};
  // Two blanks outrank the one-character ":", so the strip meets this rule first and stops. The
  // colon of "note:" stays, and the rule for b adds another.
  blanks.AddRule(Rule("c", "  "));
  blanks.AddRule(Rule("b", ":"));
  t.Add(500, blanks);
  PunctuationEntry series{"490a", {}, {}};
  series.AddRule(Rule("v", " ; "));
  series.AddRule(Rule("x", ","));
  t.Add(490, series);
  return t;
}

TEST(Punctuation, RulesOrderedByDecreasingLengthTheLaterReadFirstAmongEqual) {
  const PunctuationTable table = Table();
  const PunctuationEntry* e = table.Find("245", 'a');
  ASSERT_NE(e, nullptr);
  std::vector<std::string> next;
  for (const auto& r : e->rules) next.push_back(r.nextCode);
  // " :" and " /" are both two characters long, and c was added after b, so c leads; the three
  // one-character rules likewise come out in reverse order of adding.
  EXPECT_EQ(next, (std::vector<std::string>{"c", "b", "_", "p", "n"}));
}

struct Case {
  const char* what;
  const char* tag;
  char code;
  const char* value;
  const char* field;
  // Counts from 1 among the subfields with this code, not among all subfields of the field.
  int occurrence;
  const char* expected;  // nullptr: nothing changes
};

TEST(Punctuation, CasesOfOneSubfield) {
  const Case cases[] = {
      {"the rule of the following code", "245", 'a', "Moby Dick", "10^aMoby Dick^bor the whale", 1, "Moby Dick :"},
      {"the old rule swapped for the new", "245", 'a', "Moby Dick :", "10^aMoby Dick :^cMelville", 1, "Moby Dick /"},
      {"the stored rule without its blanks is stripped too", "245", 'a', "Moby Dick:", "10^aMoby Dick:^cHim", 1,
       "Moby Dick /"},
      {"the last subfield takes the end-of-field rule", "245", 'a', "Moby Dick", "10^aMoby Dick", 1, "Moby Dick."},
      {"an end sign leaves the value as typed", "245", 'a', "Who?", "10^aWho?^bnot I", 1, nullptr},
      {"no rule for the following code: nothing, not even the strip", "245", 'a', "Moby Dick :", "^aMoby Dick :^x1",
       1, nullptr},
      {"a rule for any code and a specific one, both in rule order", "300", 'a', "312 pages", "^a312 pages^bill.", 1,
       "312 pages :+"},
      {"the rule for any code never applies at the end of the field", "300", 'a', "312 pages", "^a312 pages", 1,
       nullptr},
      {"a blank-only rule ends the strip when it is reached", "500", 'a', "note:", "^anote:^bmore", 1, "note::"},
      {"a second occurrence looks past other subfields", "490", 'a', "Second", "^aFirst^vone^aSecond^xISSN", 2,
       "Second,"},
      {"the first occurrence of the same field", "490", 'a', "First", "^aFirst^vone^aSecond^xISSN", 1, "First ; "},
      {"an empty value", "245", 'a', "", "^a^bx", 1, nullptr},
      {"no entry for the code", "245", 'b', "rest", "^arest^cx", 1, nullptr},
      {"a tag that is no number", "24a", 'a', "x", "^ax", 1, nullptr},
  };
  const PunctuationTable table = Table();
  for (const Case& c : cases) {
    const std::optional<std::string> got = PunctuateValue(table, c.tag, c.code, c.value, c.field, c.occurrence);
    if (c.expected) {
      // Comparing optionals makes an unexpected nullopt a reported failure instead of a
      // dereference of an empty result.
      EXPECT_EQ(got, std::optional<std::string>(c.expected)) << c.what;
    } else {
      EXPECT_EQ(got, std::nullopt) << c.what;
    }
  }
}

TEST(Punctuation, FollowingCode) {
  EXPECT_EQ(FollowingCode("10^aA^bB", 'a', 1), 'b');
  // "_" stands for the end of the field, the same code the end-of-field rules carry.
  EXPECT_EQ(FollowingCode("10^aA^bB", 'b', 1), '_');
  EXPECT_EQ(FollowingCode("^aA^aB^cC", 'a', 2), 'c');
  // A code absent from the field gives the same answer as a last subfield.
  EXPECT_EQ(FollowingCode("^aA", 'z', 1), '_');
  // A closing "^" with no code after it does not count as a following subfield.
  EXPECT_EQ(FollowingCode("^aA^", 'a', 1), '_');
}

// The punctuation database as the installation has it: records of tag and code, rules with "#"
// for a blank, end signs; a deleted record, keys that are no tag number and a record without key.
const char* kRules = R"(1 245a
2 ^nb^p=deleted
%deleted

1 245a
2 ^nb^p#:
2 ^nc^p#/
2 ^n_^p.
3 ?
3 #!

1 x99a
2 ^n_^p.

1 1000a
2 ^n_^p.

2 ^n_^p;

1 245b
2 ^nc^p#/
)";

TEST(Punctuation, LoadedFromTheDatabase) {
  fixture::Catalog cat;
  fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/punct", kRules);
  const PunctuationTable table = LoadPunctuationTable("C:\\cat\\biblio\\quorvel\\punct");
  // 245a and 245b; the deleted 245a record would make three.
  ASSERT_EQ(table.EntriesOf(245).size(), 2u);
  const PunctuationEntry* title = table.Find("245", 'a');
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->rules.size(), 3u);
  EXPECT_EQ(title->rules[0].nextCode, "c");
  EXPECT_EQ(title->rules[0].punctuation, " /");
  EXPECT_EQ(title->rules[1].punctuation, " :");
  // The "#" of the stored "#!" has become a blank, as in the rules.
  EXPECT_EQ(title->endSigns, (std::vector<std::string>{"?", " !"}));
  EXPECT_NE(table.Find("245", 'b'), nullptr);
  // The record without key is kept under 0, the others that name no tag number are skipped.
  ASSERT_EQ(table.EntriesOf(0).size(), 1u);
  EXPECT_EQ(table.EntriesOf(0)[0].key, "");
  EXPECT_EQ(table.Find("x99", 'a'), nullptr);
  EXPECT_TRUE(table.EntriesOf(100).empty());
  // The key 1000a is filed neither under its four digits nor under the first three.
  EXPECT_TRUE(table.EntriesOf(1000).empty());

  EXPECT_TRUE(LoadPunctuationTable("").Empty());
  EXPECT_TRUE(LoadPunctuationTable("C:\\cat\\none").Empty());
}

}  // namespace
