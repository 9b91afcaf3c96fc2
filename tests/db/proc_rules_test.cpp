// Record rules: the text helpers, and every operator applied through CTyxoDatabase to a record of
// a real database with its quorvel\proc.cnf in a temporary folder.
#include "db/proc_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/codepage_conversion.h"
#include "db/database.h"
#include "engine/tyxo.h"
#include "testkit.h"

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

TEST(FlattenSubfields, DropsIndicatorsAndJoinsSubfields) {
  // The expected texts show the joining rule: the first two characters are dropped as indicators,
  // ^d and ^q are joined with nothing between, and ^b, ^c, ^e, ^p and ^4 put a semicolon before
  // their text. So ^pP^qQ^4R becomes PQ;R, and a field of fewer than two characters gives an empty
  // text.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"1", ""},
      {"1#", ""},
      {"1#^aAlpha^d1950-", "Alpha1950-"},
      {"2#^aBoard^bCommittee", "Board;Committee"},
      {"00^aA^cC^eE^pP^qQ^4R", "A;C;E;PQ;R"},
      // Codes are compared with their case; codes outside the list stay.
      {"##^AUpper^xOther^zZ", "^AUpper^xOther^zZ"},
      {"10Plain text", "Plain text"},
  };
  for (const auto& [field, flat] : cases) EXPECT_EQ(FlattenSubfields(field), flat) << field;
}

// Blanks and tabs are allowed around a tag but not inside it, a sign is refused, and leading zeros
// still read as decimal, so 020 is 20. 0 and 65536 lie just outside the accepted range, and the
// eleven-digit text would not fit an int.
TEST(ProcRuleText, TagsListsAndLines) {
  EXPECT_EQ(ParseProcTag("700"), 700);
  EXPECT_EQ(ParseProcTag(" \t020 "), 20);
  for (const char* bad : {"", "  ", "7 00", "70a", "-700", "+700", "0", "65536", "99999999999"})
    EXPECT_EQ(ParseProcTag(bad), std::nullopt) << "'" << bad << "'";

  EXPECT_EQ(SplitProcTagList("100,700"), (std::vector<int>{100, 700}));
  // An empty piece keeps its place as 0, while a comma at the very end adds no piece, so
  // ",100,,700," gives four entries and not five. A piece that is no tag, such as x7 below, also
  // becomes 0 and is not dropped.
  EXPECT_EQ(SplitProcTagList(",100,,700,"), (std::vector<int>{0, 100, 0, 700}));
  EXPECT_EQ(SplitProcTagList(" 100 ,x7"), (std::vector<int>{100, 0}));
  EXPECT_TRUE(SplitProcTagList("").empty());

  // Only LF splits, so the CR stays on its line and ParseProcRule has to cope with it. An LF at
  // the end of the text closes the last line without starting an empty one.
  EXPECT_EQ(SplitProcLines("a\r\nb\n\nc"), (std::vector<std::string_view>{"a\r", "b", "", "c"}));
  EXPECT_EQ(SplitProcLines("a\n"), (std::vector<std::string_view>{"a"}));

  // The operator is recognised by the start of the word after the equals sign, and the arguments
  // run from the opening brace to the first closing one. Here that leaves 5,'x', and the rest of
  // the line up to the CR is passed over.
  const std::optional<ProcRule> rule = ParseProcRule(" 720 =Add_Subfield and more{5,'x'}ignored}\r");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->op, ProcOperator::AddSubfield);
  EXPECT_EQ(rule->target, 720);
  EXPECT_EQ(rule->arguments, "5,'x'");
}

struct ProcRulesTest : ::testing::Test {
  testkit::TempFolder tmp;
  CTyxoDatabase db;
  const std::string folder = "C:\\cat\\";

  void SetUp() override {
    SetCodePageFiles("", "");
    tmp.Write("c/cat/keep", "");
    ASSERT_EQ(db.Create(folder + "cat", false), 0);
  }
  void TearDown() override { TyxoDeleteApplication(TyxoNewApplication()); }

  // A new working record holding these fields, raw.
  void Load(const Fields& fields) {
    // The cases share one record space, so without the reset the fields of the case before would
    // still be there. A failed ASSERT below leaves only this helper, and the calling test goes on.
    TyxoResetRecord(db.GetSpace(), 0);
    for (const auto& [tag, text] : fields) ASSERT_EQ(TyxoAddField(db.GetSpace(), 0, tag, text), 0);
  }
  // The working record's fields, whole and raw, in record order.
  Fields Stored() {
    Fields out;
    std::vector<TyxoDirectoryEntry> dir;
    // The range 1 to INT_MAX asks for every entry. The fields are then fetched by their position,
    // counted from 1, and not by tag, so repeated tags keep their order.
    TyxoReadDirectory(db.GetSpace(), 1, INT_MAX, dir);
    for (std::size_t i = 0; i < dir.size(); ++i) {
      // One byte more than the field's length is allocated, and the resize below cuts the text to
      // the count the engine returned.
      std::string text(static_cast<std::size_t>(dir[i].length) + 1, '\0');
      const int n = TyxoGetFieldAt(db.GetSpace(), static_cast<int>(i) + 1, text.data(), dir[i].length);
      text.resize(static_cast<std::size_t>(n));
      out.emplace_back(dir[i].tag, text);
    }
    return out;
  }
  void WriteRules(const std::string& text) { tmp.Write("c/cat/quorvel/proc.cnf", text); }
};

// The tags are out of order, so a case that starts from these fields also shows the sorting.
const Fields kHeadings = {{245, "10^aTitle"}, {100, "1#^aAlpha^d1950-"}, {700, "1#^aBeta"}};

struct RuleCase {
  const char* what;
  Fields before;
  std::string rules;
  Fields after;  // in tag order
};

TEST_F(ProcRulesTest, EachRuleOnTheWorkingRecord) {
  const std::string longText(20000, 'x');
  // The literals are split after each \xAC because a hex escape takes in every hex digit that
  // follows: the d of d* and the a of a1 would otherwise become part of the escape.
  const std::string commands = "X\xAC" "d*\xAC" "a1\xAC" "z\xAC";
  // In the last case the first rule takes 15 bytes and the run of # another 10000, so the
  // 10000-byte limit falls inside that run and the add_subfield line behind it is not applied.
  // Field 650 therefore stays without ^5.
  const std::vector<RuleCase> cases = {
      {"union gathers every listed heading, flattened, in list order",
       kHeadings,
       "720=union{100,700}\n",
       {{100, "1#^aAlpha^d1950-"}, {245, "10^aTitle"}, {700, "1#^aBeta"}, {720, "##^aAlpha1950-"}, {720, "##^aBeta"}}},
      {"rest_of skips the first occurrence found",
       {{100, "1#^aAlpha"}, {700, "1#^aBeta"}, {700, "1#^aGamma"}, {720, "##^aOld"}},
       "720=rest_of{600,100,700}\n",
       {{100, "1#^aAlpha"}, {700, "1#^aBeta"}, {700, "1#^aGamma"}, {720, "##^aBeta"}, {720, "##^aGamma"}}},
      {"first_of takes occurrence 1 of the first tag present",
       {{100, "1#^aAlpha"}, {700, "1#^aBeta"}, {700, "1#^aGamma"}},
       "720=first_of{600,700,100}\n",
       {{100, "1#^aAlpha"}, {700, "1#^aBeta"}, {700, "1#^aGamma"}, {720, "##^aBeta"}}},
      {"first_of over absent tags leaves the target deleted",
       {{100, "1#^aAlpha"}, {720, "##^aOld"}, {720, "##^aOlder"}},
       "720=first_of{600,610}\n",
       {{100, "1#^aAlpha"}}},
      {"the target is deleted before the listed tags are read",
       {{720, "##^aOld"}, {100, "1#^aAlpha"}},
       "720=union{720,100}\n",
       {{100, "1#^aAlpha"}, {720, "##^aAlpha"}}},
      {"empty pieces of a tag list read nothing",
       kHeadings,
       "720=union{,100,,700,}\n",
       {{100, "1#^aAlpha^d1950-"}, {245, "10^aTitle"}, {700, "1#^aBeta"}, {720, "##^aAlpha1950-"}, {720, "##^aBeta"}}},
      {"add_subfield appends only where the code is missing, in order",
       {{650, "#0^aA"}, {100, "1#^aAlpha"}, {650, "#0^aB^5kept"}, {650, "#0^aC"}},
       "650=add_subfield{5,'x'}\n",
       {{100, "1#^aAlpha"}, {650, "#0^aA^5x"}, {650, "#0^aB^5kept"}, {650, "#0^aC^5x"}}},
      {"field_replace makes the format's output the one occurrence",
       {{245, "10^aOld"}, {245, "10^aOlder"}, {100, "1#^aAlpha^d1950-"}},
       "245=field_replace{'10^a',v100^a}\n",
       {{100, "1#^aAlpha^d1950-"}, {245, "10^aAlpha"}}},
      {"field_replace with no output leaves one empty occurrence",
       {{500, "##^aX"}, {500, "##^aY"}},
       "500=field_replace{v999}\n",
       {{500, ""}}},
      {"a format error skips field_replace and add_subfield",
       {{245, "10^aOld"}, {650, "#0^aA"}},
       "245=field_replace{bogus(v245)}\n650=add_subfield{5,v245^a,'}\n",
       {{245, "10^aOld"}, {650, "#0^aA"}}},
      {"operator names are compared without case, over their own length",
       kHeadings,
       "720=UNION{100}\n730=First_Of the list{700}\n",
       {{100, "1#^aAlpha^d1950-"}, {245, "10^aTitle"}, {700, "1#^aBeta"}, {720, "##^aAlpha1950-"}, {730, "##^aBeta"}}},
      {"lines that are no rules do nothing, and the fields are still sorted",
       kHeadings,
       "union{100}\n=union{100}\n720union{100}\n720=merge{100}\n720=union 100}\n720=union}100{\n\n",
       {{100, "1#^aAlpha^d1950-"}, {245, "10^aTitle"}, {700, "1#^aBeta"}}},
      {"a target with blanks around its digits is taken",
       {{100, "1#^aAlpha"}},
       " 720\t=union{100}\n",
       {{100, "1#^aAlpha"}, {720, "##^aAlpha"}}},
      {"a target that is not digits makes the line do nothing",
       {{100, "1#^aAlpha"}, {7, "keep"}, {20, "keep"}},
       "7 20=union{100}\n72a=union{100}\n0=union{100}\nd*=union{100}\n",
       {{7, "keep"}, {20, "keep"}, {100, "1#^aAlpha"}}},
      {"CR LF line ends and a last line without LF",
       {{650, "#0^aA"}, {100, "1#^aAlpha"}},
       "720=union{100}\r\n650=add_subfield{5,'x'}",
       {{100, "1#^aAlpha"}, {650, "#0^aA^5x"}, {720, "##^aAlpha"}}},
      {"each rule sees what the earlier ones made",
       {{100, "1#^aAlpha"}},
       "720=union{100}\n720=add_subfield{5,'x'}\n245=field_replace{'00^a',v720^5}\n",
       {{100, "1#^aAlpha"}, {245, "00^ax"}, {720, "##^aAlpha^5x"}}},
      {"fields longer than 10000 bytes are read whole",
       {{100, "1#^a" + longText}, {650, "#0^a" + longText}},
       "720=union{100}\n650=add_subfield{5,'x'}\n",
       {{100, "1#^a" + longText}, {650, "#0^a" + longText + "^5x"}, {720, "##^a" + longText}}},
      {"field text and format output that look like update commands stay text",
       {{100, "1#^a" + commands}, {245, "10^aTitle"}, {650, "#0^aA"}},
       "720=union{100}\n500=field_replace{v100^a}\n650=add_subfield{5,v100^a}\n",
       {{100, "1#^a" + commands}, {245, "10^aTitle"}, {500, commands}, {650, "#0^aA^5" + commands},
        {720, "##^a" + commands}}},
      {"the rule file is read up to 10000 bytes",
       {{100, "1#^aAlpha"}, {650, "#0^aA"}},
       "720=union{100}\n" + std::string(10000, '#') + "\n650=add_subfield{5,'x'}\n",
       {{100, "1#^aAlpha"}, {650, "#0^aA"}, {720, "##^aAlpha"}}},
  };
  // The database and the rule file carry over from case to case, so both are set anew each time.
  // ApplyProcRules returns 0 even for rules that are malformed or whose format fails; the effect
  // shows only in the fields, which are compared with their order and repeats.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.before);
    WriteRules(c.rules);
    EXPECT_EQ(db.ApplyProcRules(folder), 0);
    EXPECT_EQ(Stored(), c.after);
  }
}

TEST_F(ProcRulesTest, WithoutRulesTheFieldsAreOnlySorted) {
  const Fields sorted = {{100, "1#^aAlpha^d1950-"}, {245, "10^aTitle"}, {700, "1#^aBeta"}};
  Load(kHeadings);
  EXPECT_EQ(db.ApplyProcRules(folder), 0);  // no quorvel folder at all
  EXPECT_EQ(Stored(), sorted);

  for (const char* tiny : {"", "7"}) {
    // The call before has already sorted the record, so the unsorted fields are loaded again;
    // otherwise the comparison would hold even if nothing were sorted.
    Load(kHeadings);
    WriteRules(tiny);
    EXPECT_EQ(db.ApplyProcRules(folder), 0);
    EXPECT_EQ(Stored(), sorted) << "'" << tiny << "'";
  }

  // A folder in place of the file cannot be read.
  std::filesystem::remove(tmp.Path() + "/c/cat/quorvel/proc.cnf");
  // Writing a file below proc.cnf makes proc.cnf a folder, which is why the plain file of that
  // name is removed first. The rule inside would add a 720 if it were ever applied.
  tmp.Write("c/cat/quorvel/proc.cnf/inside", "720=union{100}\n");
  Load(kHeadings);
  EXPECT_EQ(db.ApplyProcRules(folder), 0);
  EXPECT_EQ(Stored(), sorted);
}

}  // namespace
