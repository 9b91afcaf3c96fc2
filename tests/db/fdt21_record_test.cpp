/*
 * Checks a field definition held in memory: its starting values, the order in which they become
 * tagged fields, the editing of its subfield occurrences, and the rules it must meet before it is
 * saved. No database is involved; the records start from NewDefinition, mostly through the
 * Variable and Fixed helpers. CheckSubfieldRules judges a definition by itself, while
 * CheckFdt21Save first compares it with the identities of the others and then applies the subfield
 * rules. One problem is returned per call, so several cases settle which rule is reported first.
 */
#include "db/fdt21_record.h"

#include <gtest/gtest.h>

namespace {

// Leaves the length at "0" and the type code empty, as NewDefinition sets them, so the definition
// counts as variable-length.
Fdt21Record Variable(std::string hasSubfields, std::vector<std::string> subfields) {
  Fdt21Record r = Fdt21Record::NewDefinition();
  r.tag = "245";
  r.name = "Title";
  r.hasSubfields = std::move(hasSubfields);
  r.subfields = std::move(subfields);
  return r;
}

// Sets hasSubfields to "0", so occurrences without ^c are accepted and a case can look at lengths
// alone.
Fdt21Record Fixed(std::string length, std::vector<std::string> subfields) {
  Fdt21Record r = Fdt21Record::NewDefinition();
  r.tag = "008";
  r.name = "Fixed data";
  r.typeCode = "BK";
  r.hasSubfields = "0";
  r.fixedLength = std::move(length);
  r.subfields = std::move(subfields);
  return r;
}

}  // namespace

TEST(Fdt21Record, NewDefinitionValues) {
  Fdt21Record r = Fdt21Record::NewDefinition();
  EXPECT_TRUE(r.tag.empty() && r.name.empty() && r.typeCode.empty() && r.manualRef.empty());
  EXPECT_EQ(r.repeatable, "0");
  EXPECT_EQ(r.hasSubfields, "1");
  // A first value of ? marks the indicator as not used; the dictionary expands it to no entries.
  EXPECT_EQ(r.indicator1, std::vector<std::string>{"^n?"});
  EXPECT_EQ(r.indicator2, std::vector<std::string>{"^n?"});
  EXPECT_EQ(r.fixedLength, "0");
  // The first occurrence has an order but no ^c while hasSubfields is "1", so a code must be
  // entered, or hasSubfields set to "0", before the subfield rules pass.
  EXPECT_EQ(r.subfields, std::vector<std::string>{"^o1^r0^l0^w0"});
  EXPECT_FALSE(r.IsFixedLength());
}

TEST(Fdt21Record, WriteOrderLeavesOutEmptyValues) {
  // The empty middle occurrence must not turn into a blank field 100. The orders around it are
  // written as they stand, without renumbering.
  Fdt21Record r = Fixed("40", {"^nDate^o1^r0^l6^w0", "", "^nRest^o2^r0^l34^w0"});
  r.indicator1 = {"^n?"};
  r.indicator2 = {"^n0^tNone", "^n1^tSome"};
  r.manualRef = "";
  std::vector<std::pair<int, std::string>> want = {
      {1, "008"},         {2, "Fixed data"},  {4, "BK"},           {5, "0"},
      {6, "0"},           {15, "^n?"},        {16, "^n0^tNone"},   {16, "^n1^tSome"},
      {20, "40"},         {100, "^nDate^o1^r0^l6^w0"},             {100, "^nRest^o2^r0^l34^w0"},
  };
  // "0" is a value and is written; only empty texts are dropped, here field 41 and one 100.
  // Occurrences of a repeated tag keep their list order.
  EXPECT_EQ(r.FieldsInWriteOrder(), want);
  // 055 is never among the tags the writer deletes, so it stays in the record.
  for (int tag : Fdt21SingleTags()) EXPECT_NE(tag, fdt21::kExtraText);
  for (int tag : Fdt21RepeatedTags()) EXPECT_NE(tag, fdt21::kExtraText);
}

TEST(Fdt21Record, SubfieldOccurrencesKeepTheirOrders) {
  std::vector<std::string> occ = {"^ca^o1^r0^l0^w0", "^cb^o2^r0^l0^w0", "^cc^o3^r1^l0^w0"};
  // The index counts from 0, so the new occurrence follows ^cb. It takes order 3 and has no ^c,
  // and ^cc moves from order 3 to 4.
  InsertSubfieldOccurrenceAfter(occ, 1);
  EXPECT_EQ(occ, (std::vector<std::string>{"^ca^o1^r0^l0^w0", "^cb^o2^r0^l0^w0", "^o3^r0^l0^w0",
                                            "^cc^o4^r1^l0^w0"}));
  // Taking out ^cb lowers each later order by one, 3 to 2 and 4 to 3, so the orders stay without a
  // gap.
  RemoveSubfieldOccurrence(occ, 1);
  EXPECT_EQ(occ, (std::vector<std::string>{"^ca^o1^r0^l0^w0", "^o2^r0^l0^w0", "^cc^o3^r1^l0^w0"}));
  // The digits of ^o are replaced where they stand, multi-digit orders included.
  EXPECT_EQ(WithSubfieldOrder("^cz^o9^r0", 10), "^cz^o10^r0");
  // The order may also end the text, with no ^ after its digits.
  EXPECT_EQ(WithSubfieldOrder("^o12", 11), "^o11");
}

// The lengths are added up and compared with the definition's length, which is 0 for a variable
// one, so a single ^l5 there is a mismatch. A fixed-length definition also needs a non-zero length
// in each occurrence: 18 + 22 makes 40, yet the third one without ^l gives ZeroLength. With no 100
// content the sum is not checked, but the code rules still are.
TEST(Fdt21Record, SubfieldRules) {
  struct Case {
    const char* name;
    Fdt21Record rec;
    FdtSaveProblem want;
  } cases[] = {
      {"lengths 18+6+16 make 40", Fixed("40", {"^o1^l18", "^o2^l6", "^o3^l16"}), FdtSaveProblem::None},
      {"lengths 18+6+15 do not make 40", Fixed("40", {"^o1^l18", "^o2^l6", "^o3^l15"}),
       FdtSaveProblem::LengthSumMismatch},
      {"an occurrence without ^l counts 0 in the sum", Fixed("40", {"^o1^l18", "^o2^l22", "^o3^nx"}),
       FdtSaveProblem::ZeroLength},
      {"no 100 content at all: no sum rule", Fixed("40", {}), FdtSaveProblem::None},
      {"only empty 100 occurrences: no sum rule", Fixed("40", {"", ""}), FdtSaveProblem::None},
      {"^l of value 0 in a fixed-length definition", Fixed("6", {"^o1^l6", "^o2^l0"}), FdtSaveProblem::ZeroLength},
      {"^l is read up to the next ^", Fixed("12", {"^o1^l12^nA"}), FdtSaveProblem::None},
      {"variable with codes and zero lengths", Variable("1", {"^ca^o1^l0", "^cb^o2^l0"}), FdtSaveProblem::None},
      {"variable, only a name, 006 1", Variable("1", {"^nTitle^o1^r0^l0^w0"}), FdtSaveProblem::NoSubfieldCode},
      {"variable, only a name, 006 0", Variable("0", {"^nTitle^o1^r0^l0^w0"}), FdtSaveProblem::None},
      {"006 1 and no 100 at all", Variable("1", {}), FdtSaveProblem::NoSubfieldCode},
      {"006 0 with a code", Variable("0", {"^ca^o1^l0"}), FdtSaveProblem::UnexpectedSubfieldCode},
      {"variable, one occurrence lacks ^c", Variable("1", {"^ca^o1^l0", "^nNo code^o2^l0"}),
       FdtSaveProblem::MissingSubfieldCode},
      {"variable, an empty ^c is no code", Variable("1", {"^ca^o1^l0", "^c^o2^l0"}),
       FdtSaveProblem::MissingSubfieldCode},
      {"fixed, 006 1, one group coded is enough", [] {
         // 1 + 2 makes 3, so the lengths pass. One ^c among the two occurrences is enough here,
         // while a variable definition would give MissingSubfieldCode.
         Fdt21Record r = Fixed("3", {"^ca^o1^l1", "^o2^l2"});
         r.hasSubfields = "1";
         return r;
       }(), FdtSaveProblem::None},
      {"the variable length sum must be 0", Variable("1", {"^ca^o1^l5"}), FdtSaveProblem::LengthSumMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckSubfieldRules(c.rec), c.want) << c.name;
}

TEST(Fdt21Record, UniquenessAndOrderOfTheRules) {
  std::vector<FdtIdentity> others = {{"008", "BK", "Fixed data books"}, {"245", "", "Title statement"}};
  struct Case {
    const char* name;
    std::string tag, typeCode, defName;
    FdtSaveProblem want;
  } cases[] = {
      {"empty tag comes first", "", "BK", "Title statement", FdtSaveProblem::EmptyTag},
      {"type code ignores case", "008", "bk", "Other name", FdtSaveProblem::DuplicateTagAndType},
      {"tag compared as a number", "8", "BK", "Other name", FdtSaveProblem::DuplicateTagAndType},
      {"other type code of the same tag", "008", "MU", "Fixed data music", FdtSaveProblem::None},
      {"tag and type before the name", "245", "", "Title statement", FdtSaveProblem::DuplicateTagAndType},
      {"name ignores case", "246", "", "TITLE STATEMENT", FdtSaveProblem::DuplicateName},
      {"name with a mixed case", "246", "", "Fixed Data BOOKS", FdtSaveProblem::DuplicateName},
  };
  for (const auto& c : cases) {
    // One occurrence of length 40 meets the subfield rules, so the cases that are unique can end
    // in None.
    Fdt21Record r = Fixed("40", {"^o1^l40"});
    r.tag = c.tag;
    r.typeCode = c.typeCode;
    r.name = c.defName;
    EXPECT_EQ(CheckFdt21Save(r, others), c.want) << c.name;
  }
  // Windows-1252 letters fold too.
  EXPECT_TRUE(SameDefinitionName("\xC9tiquette", "\xE9tiquette"));
  // The subfield rules run after uniqueness.
  Fdt21Record r = Fixed("40", {"^o1^l39"});
  // Tag 007 matches no other tag, and "Fixed data" is not the whole of "Fixed data books", so
  // uniqueness passes and the sum of 39 against 40 is what gets reported.
  r.tag = "007";
  EXPECT_EQ(CheckFdt21Save(r, others), FdtSaveProblem::LengthSumMismatch);
}

// The tag is read as a number and the base taken off: 3017 with base 3000 gives position 17, and
// 03005 gives 5. The accepted cases are positions 5, 6, 7, 17 and 18. An empty tag is refused even
// with base 0.
TEST(Fdt21Record, LeaderPositionDefinitions) {
  struct Case {
    std::string tag;
    int base;
    bool want;
  } cases[] = {{"3005", 3000, true},  {"3006", 3000, true},  {"3007", 3000, true}, {"3017", 3000, true},
               {"3018", 3000, true},  {"3008", 3000, false}, {"3000", 3000, false}, {"03005", 3000, true},
               {"5", 0, true},        {"", 0, false},        {"1018", 1000, true}};
  for (const auto& c : cases) EXPECT_EQ(IsLeaderPositionTag(c.tag, c.base), c.want) << c.tag << " base " << c.base;

  Fdt21Record r = Fdt21Record::NewDefinition();
  r.tag = "3006";
  r.name = "Type of record";
  r.manualRef = "ldr.htm#06";
  // The starting values fail: hasSubfields is "1", the length is "0", and both indicators and the
  // manual reference are filled.
  EXPECT_FALSE(MeetsLeaderPositionValues(r));
  // This discards what was entered, such as the manual reference, so call it only once the tag is
  // known to be a leader position.
  ApplyLeaderPositionValues(r);
  EXPECT_TRUE(MeetsLeaderPositionValues(r));
  EXPECT_EQ(r.repeatable, "0");
  EXPECT_EQ(r.hasSubfields, "0");
  EXPECT_EQ(r.fixedLength, "1");
  EXPECT_TRUE(r.indicator1.empty() && r.indicator2.empty() && r.manualRef.empty() && r.typeCode.empty());

  // Its one code-list occurrence passes the subfield rules.
  r.subfields = {"^o1^r0^l1^w3^xcodes^kLDR06^f13"};
  // ^l1 equals the length of 1, and with hasSubfields "0" no ^c is wanted.
  EXPECT_EQ(CheckSubfieldRules(r), FdtSaveProblem::None);
}
