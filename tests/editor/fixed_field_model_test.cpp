// The positions of a fixed-length field and the editor's model, without widgets.
#include <gtest/gtest.h>

#include "db/field_dictionary.h"
#include "editor/fixed_field_model.h"
#include "editor/fixed_positions.h"

namespace {

// The defaults of kind 0 and no options keep a test's list down to what it checks; a name and a
// length are enough for a plain position.
SubfieldDef Position(const std::string& name, int length, int kind = 0, const std::string& options = "") {
  SubfieldDef s;
  s.name = name;
  s.length = length;
  s.kind = kind;
  s.options = options;
  return s;
}

// The fixed length of 40 is the same whatever positions are given. A layout's total comes from the
// lengths of the positions instead, so the expected totals below are 11 and 8, not 40.
FieldDef FixedDef(const std::string& tag, const std::string& typeCode, const std::vector<SubfieldDef>& positions) {
  FieldDef d;
  d.tag = tag;
  d.typeCode = typeCode;
  d.fixedLength = 40;
  // The count serves as the next free index and goes up with the same step, so the filled part of
  // the array and the count stay equal.
  for (const SubfieldDef& s : positions) d.subfields[static_cast<size_t>(d.subfieldCount++)] = s;
  return d;
}

// The positions lie end to end from 0, since a start is the sum of the lengths before it: {2, 3}
// gives starts 0 and 2. The options are shared by the whole list.
std::vector<PositionDef> Lengths(const std::vector<int>& lengths, const std::string& options = "") {
  std::vector<PositionDef> positions;
  int start = 0;
  for (int n : lengths) {
    PositionDef p;
    p.start = start;
    p.length = n;
    p.options = options;
    positions.push_back(p);
    start += n;
  }
  return positions;
}

// Both definitions carry tag 008 and differ in type code, so a lookup by tag alone could not tell
// them apart. The totals do: 6 + 1 + 4 = 11 for BK and 6 + 2 = 8 for MU.
CFieldDictionary BooksAndMusic() {
  CFieldDictionary dictionary;
  dictionary.Insert(FixedDef("008", "BK", {Position("Date", 6, 1), Position("Type", 1, 3), Position("Date 1", 4)}));
  dictionary.Insert(FixedDef("008", "MU", {Position("Date", 6, 1), Position("Form", 2, 3)}));
  return dictionary;
}

TEST(FixedPositions, TheWorksheetsTypeCodePicksTheDefinitionWithoutRegardToCase) {
  const CFieldDictionary dictionary = BooksAndMusic();
  const PositionLayout books = BuildPositionLayout(dictionary, "008", "bk");
  ASSERT_TRUE(books.found);
  // The size is asserted, not just expected, because the lines below index up to position 2.
  ASSERT_EQ(books.positions.size(), 3u);
  EXPECT_EQ(books.total, 11);
  EXPECT_EQ(books.positions[1].label, "Type");
  EXPECT_EQ(books.positions[1].kind, 3);
  // Starts are not stored in the definition but summed while the layout is built: 0, then 6, then
  // 6 + 1 = 7.
  EXPECT_EQ((std::vector<int>{books.positions[0].start, books.positions[1].start, books.positions[2].start}),
            (std::vector<int>{0, 6, 7}));
  EXPECT_EQ(BuildPositionLayout(dictionary, "008", "Mu").total, 8);
}

TEST(FixedPositions, NoDefinitionForTheTypeCodeOrTheTag) {
  const CFieldDictionary dictionary = BooksAndMusic();
  // Three ways to miss: a code that no 008 has, an empty code, which does not fall back to the
  // first 008, and a tag that is absent although its code exists under 008.
  for (const auto& [tag, code] : std::vector<std::pair<std::string, std::string>>{{"008", "VM"}, {"008", ""}, {"006", "BK"}}) {
    const PositionLayout layout = BuildPositionLayout(dictionary, tag, code);
    EXPECT_FALSE(layout.found) << tag << code;
    EXPECT_TRUE(layout.positions.empty());
    EXPECT_EQ(layout.total, 0);
  }
}

TEST(FixedFieldModel, SplitsThePaddedValueAndJoinsItNeverLonger) {
  struct Case {
    std::string value;
    std::vector<std::string> values;  // the positions' values, lengths 2 and 3
    std::string afterEdit;            // the result after position 0 is typed as "zz"
  };
  for (const Case& c : std::vector<Case>{
           {"abcde", {"ab", "cde"}, "zzcde"},
           {"abc", {"ab", "c  "}, "zzc  "},   // shorter: padded, and stored padded once edited
           {"", {"  ", "   "}, "zz   "},
           {"abcdefgh", {"ab", "cde"}, "zzcdefgh"},  // characters beyond the positions are kept
       }) {
    // A new model for each case, so an edit made in the previous one cannot make Changed() true
    // here.
    FixedFieldModel model;
    model.SetData(c.value, Lengths({2, 3}));
    EXPECT_EQ((std::vector<std::string>{model.ValueOf(0), model.ValueOf(1)}), c.values) << c.value;
    // Joined() covers the positions alone, 2 + 3 = 5 characters, even for the eight-character
    // value. The tail "fgh" comes back only through Result().
    EXPECT_EQ(model.Joined().size(), 5u);
    EXPECT_FALSE(model.Changed());
    EXPECT_EQ(model.Result(), c.value) << "untouched, the value stays as given";
    // One edit is enough to switch Result() from the given text to the padded join: "abc" was
    // returned as it was, and now gives "zzc  " with the second position's two blanks included.
    model.SetTyped(0, "zz");
    EXPECT_TRUE(model.Changed());
    EXPECT_EQ(model.Result(), c.afterEdit);
  }
}

TEST(FixedFieldModel, TypedTextIsCutAndPaddedToThePositionLength) {
  FixedFieldModel model;
  model.SetData("abcdef", Lengths({2, 4}));
  model.SetTyped(1, "123456");
  EXPECT_EQ(model.ValueOf(1), "1234");
  model.SetTyped(1, "9");
  EXPECT_EQ(model.ValueOf(1), "9   ");
  EXPECT_EQ(model.Result(), "ab9   ");
  // The text being typed is cut and padded as a committed one would be, while the other position
  // gives its stored value: "xyz" becomes "xy" before "9   ", and an empty text becomes two
  // blanks.
  EXPECT_EQ(model.JoinedWhileTyping(0, "xyz"), "xy9   ");
  EXPECT_EQ(model.JoinedWhileTyping(0, ""), "  9   ");
}

TEST(FixedFieldModel, TypingBackWhatAPositionHeldChangesNothing) {
  FixedFieldModel model;
  model.SetData("ab", Lengths({1, 3}));
  // Position 1 starts as "b  ", padded from the single character left after "ab" is split at 1.
  // Typing "x" differs from that; typing "b" is padded to "b  " and matches again, so Changed()
  // depends on the values and not on whether typing took place. Result() then returns "ab" without
  // padding.
  model.SetTyped(1, "x");
  model.SetTyped(1, "b");
  EXPECT_FALSE(model.Changed());
  EXPECT_EQ(model.Result(), "ab");
}

TEST(FixedFieldModel, CodesChosenForAPosition) {
  struct Case {
    std::vector<std::string> codes;
    std::string options;
    int length;
    std::string code;
  };
  for (const Case& c : std::vector<Case>{
           {{"a", "b"}, "multi:add:", 2, "ab"},       // joined in the order chosen
           {{"a", "b", "c"}, "multi:add:", 2, "ab"},  // cut to the length
           {{"b", "a"}, "multi:", 2, "b"},            // without add: the first code only
           {{"abc"}, "", 2, "ab"},                    // a single code is cut as well
           {{"abc"}, "", 0, ""},                      // a position without characters takes none
           {{}, "multi:add:", 2, ""},
       }) {
    // The options decide how many codes count before the length cuts the text. "multi:" by itself
    // does not join: "b" and "a" give "b", the first in the order chosen, not the first
    // alphabetically.
    EXPECT_EQ(CodeFromChoice(c.codes, c.options, c.length), c.code) << c.options << c.codes.size();
  }
}

TEST(FixedFieldModel, AChosenCodeIsPaddedAndAnEmptyChoiceKeepsTheValue) {
  FixedFieldModel model;
  model.SetData("xyz", Lengths({1, 2}, "multi:add:"));
  // An empty choice, whether no codes or one empty code, must not blank the position. The return
  // value tells whether the position changed, so "y" and "z", joined to the "yz" already held,
  // give false too.
  EXPECT_FALSE(model.ApplyCodes(1, {}));
  EXPECT_FALSE(model.ApplyCodes(1, {""}));
  EXPECT_FALSE(model.ApplyCodes(1, {"y", "z"})) << "the same code changes nothing";
  EXPECT_FALSE(model.Changed());
  EXPECT_TRUE(model.ApplyCodes(1, {"a"}));
  EXPECT_EQ(model.ValueOf(1), "a ");
  EXPECT_EQ(model.Result(), "xa ");
}

TEST(FixedFieldModel, RowsWrapBothWays) {
  FixedFieldModel model;
  model.SetData("", Lengths({1, 1, 1}));
  EXPECT_EQ(model.NextIndex(0), 1);
  EXPECT_EQ(model.NextIndex(2), 0);
  EXPECT_EQ(model.PrevIndex(0), 2);
  EXPECT_EQ(model.PrevIndex(2), 1);
  FixedFieldModel empty;
  // Without positions there is no row to move to, and -1 must not be used as an index. The whole
  // value then counts as characters beyond the positions and is returned untouched.
  empty.SetData("abc", {});
  EXPECT_EQ(empty.NextIndex(0), -1);
  EXPECT_EQ(empty.PrevIndex(0), -1);
  EXPECT_EQ(empty.Result(), "abc");
}

}  // namespace
