/*
 * Checks how stored definitions become dictionary entries: Insert keeps them in tag order,
 * ExpandIndicatorValues turns indicator occurrences into single values, and MakeFieldDef builds a
 * whole entry from one raw record. The records are made in memory, so no database is opened.
 * Indicator values and subfields go into arrays of limited size, so the cases look closely at what
 * is kept when the input asks for more. They also show that a count and the number of filled slots
 * can differ.
 */
#include "db/field_dictionary.h"

#include <gtest/gtest.h>

namespace {

// Repeating a tag in the list is how a test gives several occurrences; their order is kept.
tyxo::Record Rec(std::vector<tyxo::Field> fields) {
  tyxo::Record r;
  r.fields = std::move(fields);
  return r;
}

FieldDef Def(std::string tag, std::string typeCode = "") {
  FieldDef d;
  d.tag = std::move(tag);
  d.typeCode = std::move(typeCode);
  return d;
}

// Joining tag and type code makes the order of entries with equal tags visible, as in 008MU before
// 008BK.
std::vector<std::string> Keys(const CFieldDictionary& dict) {
  std::vector<std::string> keys;
  for (const auto& d : dict.Entries()) keys.push_back(d.tag + d.typeCode);
  return keys;
}

using Occ = std::vector<std::pair<std::string, std::string>>;

}  // namespace

// Tags are compared as text, so "8" comes after "245". An equal tag goes before the one already
// there as long as a greater tag is in the list, but after it when that tag is the greatest. So
// 245, 008BK, 008MU ends with MU before BK, while 008BK, 008MU, 245 keeps BK first: the result
// depends on the order of insertion.
TEST(FieldDictionary, TagOrder) {
  struct Case {
    const char* name;
    std::vector<FieldDef> inMfnOrder;
    std::vector<std::string> want;
  } cases[] = {
      {"sorted by tag", {Def("245"), Def("008"), Def("100")}, {"008", "100", "245"}},
      {"equal tag below the greatest goes before", {Def("245"), Def("008", "BK"), Def("008", "MU")},
       {"008MU", "008BK", "245"}},
      {"equal greatest tag follows", {Def("008", "BK"), Def("008", "MU"), Def("245")}, {"008BK", "008MU", "245"}},
      {"byte order of the texts", {Def("8"), Def("245"), Def("010")}, {"010", "245", "8"}},
      {"a tag between two", {Def("010"), Def("500"), Def("245"), Def("100"), Def("650")},
       {"010", "100", "245", "500", "650"}},
  };
  for (auto& c : cases) {
    CFieldDictionary dict;
    for (auto& d : c.inMfnOrder) dict.Insert(d);
    EXPECT_EQ(Keys(dict), c.want) << c.name;
    EXPECT_EQ(dict.Count(), static_cast<int>(c.want.size()));
  }
}

// A ? ends the matter only as the first occurrence; later it is an ordinary value. A range runs in
// the direction it is written, so 3-1 gives 3, 2, 1, and a - at the start makes no range. An
// occurrence without text still uses up its entries but leaves them blank, so callers must expect
// empty values below the count.
TEST(FieldDictionary, IndicatorExpansion) {
  struct Case {
    const char* name;
    Occ occurrences;
    std::vector<std::pair<std::string, std::string>> want;  // stored entries
  } cases[] = {
      {"? first: not used, whatever follows", {{"?", ""}, {"0", "No"}, {"1", "Yes"}}, {}},
      {"two single values", {{"0", "No added entry"}, {"1", "Added entry"}},
       {{"0", "No added entry"}, {"1", "Added entry"}}},
      {"a range", {{"0-9", "Nonfiling characters"}},
       {{"0", "Nonfiling characters"}, {"1", "Nonfiling characters"}, {"2", "Nonfiling characters"},
        {"3", "Nonfiling characters"}, {"4", "Nonfiling characters"}, {"5", "Nonfiling characters"},
        {"6", "Nonfiling characters"}, {"7", "Nonfiling characters"}, {"8", "Nonfiling characters"},
        {"9", "Nonfiling characters"}}},
      {"a range written high to low", {{"3-1", "t"}}, {{"3", "t"}, {"2", "t"}, {"1", "t"}}},
      {"a one-number range", {{"4-4", "t"}}, {{"4", "t"}}},
      {"a value and a range after it", {{"#", "Undefined"}, {"1-2", "Level"}},
       {{"#", "Undefined"}, {"1", "Level"}, {"2", "Level"}}},
      {"? later is a value", {{"0", "a"}, {"?", "b"}}, {{"0", "a"}, {"?", "b"}}},
      {"a leading - is not a range", {{"-", "dash"}}, {{"-", "dash"}}},
      {"no text: the entry counts but stays empty", {{"0", ""}, {"1", "One"}}, {{"", ""}, {"1", "One"}}},
      {"no text on a range", {{"1-2", ""}}, {{"", ""}, {"", ""}}},
  };
  for (const auto& c : cases) {
    // A new array for each case means that a blank entry was left blank by this call and holds
    // nothing from the case before.
    std::array<IndicatorValue, kMaxIndicatorValues> out{};
    int count = ExpandIndicatorValues(c.occurrences, out);
    // A wrong count has to end the test here, since the loop below uses it to index the expected
    // list.
    ASSERT_EQ(count, static_cast<int>(c.want.size())) << c.name;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(out[i].value, c.want[i].first) << c.name << " entry " << i;
      EXPECT_EQ(out[i].text, c.want[i].second) << c.name << " entry " << i;
    }
  }
}

// Expansion stops at the fifteenth entry, in the middle of a range if need be: "a" takes 1, 0-9
// takes 10, and 20-30 has room for 20 to 23 only. Counting down from 2000000000, the fifteenth
// value is 2000000000 - 14 = 1999999986, so the rest of a huge range is never stored.
TEST(FieldDictionary, IndicatorExpansionStopsAtFifteen) {
  struct Case {
    const char* name;
    Occ occurrences;
    std::string last;
  } cases[] = {
      {"a range past 15", {{"0-99", "t"}}, "14"},
      {"a huge range high to low", {{"2000000000-0", "t"}}, "1999999986"},
      {"values and ranges past 15", {{"a", "t"}, {"0-9", "t"}, {"20-30", "t"}}, "23"},
  };
  for (const auto& c : cases) {
    std::array<IndicatorValue, kMaxIndicatorValues> out{};
    EXPECT_EQ(ExpandIndicatorValues(c.occurrences, out), 15) << c.name;
    EXPECT_EQ(out[14].value, c.last) << c.name;
  }
}

TEST(FieldDictionary, DefinitionFromRecord) {
  // Texts arrive in the database code page (CP850 "\x82" is "é").
  FieldDef d = MakeFieldDef(Rec({{1, "245"},
                                 {2, "Mention du titre \x82tabli"},
                                 {4, "BK"},
                                 {5, "0"},
                                 {6, "1"},
                                 {15, "^n0^tNo added entry"},
                                 {15, "^n1^tAdded entry"},
                                 {16, "^n0-9^tNonfiling"},
                                 {20, "0"},
                                 {41, "245.htm#a"},
                                 {55, "carried"},
                                 {100, "^ca^nTitle^o1^r0^l0^w0"},
                                 {100, "^cc^nResponsibility^o3^r0^l0^w1^ffmt^amulti:^uextra"}}));
  EXPECT_EQ(d.tag, "245");
  EXPECT_EQ(d.name, "Mention du titre \xE9tabli");
  // The record holds no label of its own, so the label starts as the converted name.
  EXPECT_EQ(d.label, d.name);
  EXPECT_EQ(d.typeCode, "") << "a variable-length field has no type code";
  EXPECT_EQ(d.repeatable, 0);
  EXPECT_EQ(d.hasSubfields, 1);
  EXPECT_EQ(d.fixedLength, 0);
  EXPECT_EQ(d.manualRef, "245.htm#a");
  EXPECT_EQ(d.extraText, "carried");
  // No field of the record sets this; a new entry starts as true.
  EXPECT_TRUE(d.inWorksheet);
  EXPECT_EQ(d.indicator1Count, 2);
  EXPECT_EQ(d.indicator1[1].value, "1");
  EXPECT_EQ(d.indicator2Count, 10);
  EXPECT_EQ(d.indicator2[9].text, "Nonfiling");
  // ^o 3 fills slot 2 and leaves slot 1 empty; the count is the number of occurrences.
  EXPECT_EQ(d.subfieldCount, 2);
  EXPECT_EQ(d.subfields[0].code, "a");
  EXPECT_TRUE(d.subfields[1].code.empty() && d.subfields[1].order == 0);
  const SubfieldDef& s = d.subfields[2];
  EXPECT_EQ(s.code, "c");
  EXPECT_EQ(s.name, "Responsibility");
  EXPECT_EQ(s.order, 3);
  // The letter after ^ is the marker and the rest its value: ^w1 gives kind 1, ^ffmt gives format
  // "fmt", ^amulti: gives options "multi:", and ^uextra gives extra "extra".
  EXPECT_EQ(s.kind, 1);
  EXPECT_EQ(s.format, "fmt");
  EXPECT_EQ(s.options, "multi:");
  EXPECT_EQ(s.extra, "extra");
}

// The slot is the order less one, with a missing or zero order sent to slot 0. Slots 0 to 35
// exist, so orders 37 and -2 are dropped without an error.
TEST(FieldDictionary, SubfieldSlots) {
  struct Case {
    const char* name;
    std::vector<std::string> occurrences;
    int slot;          // where the last occurrence's name lands, -1: nowhere
    int filledSlots;
  } cases[] = {
      {"^o 3 fills slot 2", {"^nC^o3"}, 2, 1},
      {"no ^o goes to slot 0", {"^nA"}, 0, 1},
      {"^o 0 goes to slot 0", {"^nA^o0"}, 0, 1},
      {"^o 36 is the last slot", {"^nZ^o36"}, 35, 1},
      {"^o 37 is not stored", {"^nZ^o37"}, -1, 0},
      {"a negative ^o is not stored", {"^nZ^o-2"}, -1, 0},
      {"the later of two equal orders wins", {"^cx^nFirst^o2^d1", "^nSecond^o2"}, 1, 1},
  };
  for (const auto& c : cases) {
    // Length 0 makes the field variable-length, so ^c is loaded. Otherwise the check below for a
    // code left over from an earlier occurrence would prove nothing.
    tyxo::Record r = Rec({{1, "500"}, {20, "0"}});
    for (const auto& o : c.occurrences) r.fields.push_back({100, o});
    FieldDef d = MakeFieldDef(r);
    // A dropped occurrence is still counted: ^o37 gives a count of 1 with no slot filled.
    EXPECT_EQ(d.subfieldCount, static_cast<int>(c.occurrences.size())) << c.name;
    int filled = 0;
    for (const auto& s : d.subfields) filled += !s.name.empty();
    EXPECT_EQ(filled, c.filledSlots) << c.name;
    if (c.slot >= 0) {
      const SubfieldDef& s = d.subfields[c.slot];
      EXPECT_FALSE(s.name.empty()) << c.name;
      // Just the equal-orders case has two occurrences. The first one's ^cx and ^d1 must be gone,
      // so a slot is replaced as a whole and not merged.
      if (c.occurrences.size() == 2) {
        EXPECT_EQ(s.name, "Second") << "nothing of the earlier occurrence stays";
        EXPECT_TRUE(s.code.empty() && s.defaultValue.empty());
      }
    }
  }
}

// The length in field 20 decides how the rest is read: at 40 the type code is kept and the
// subfield codes are ignored, the opposite of a variable-length field.
TEST(FieldDictionary, FixedLengthDefinition) {
  FieldDef d = MakeFieldDef(Rec({{1, "008"},
                                 {2, "Fixed data"},
                                 {4, "BK"},
                                 {20, "40"},
                                 {100, "^cx^nDate entered^o1^r0^l6^d%%%%%%^w1"},
                                 {100, "^cy^nRest^o2^r0^l34^w0"}}));
  EXPECT_EQ(d.fixedLength, 40);
  EXPECT_EQ(d.typeCode, "BK");
  EXPECT_TRUE(d.subfields[0].code.empty() && d.subfields[1].code.empty()) << "^c is not loaded";
  EXPECT_EQ(d.subfields[0].length, 6);
  EXPECT_EQ(d.subfields[0].defaultValue, "%%%%%%");
  EXPECT_EQ(d.subfields[1].length, 34);
}
