/*
 * Runs the checks behind OK on plain values, with no dialog open. Each table row is a 100
 * occurrence that is parsed, passed to CheckSubfieldValues with a kind and the other occurrences'
 * codes and names, and compared by message, focus and remaining values. The check may rewrite the
 * values it is given, so they are read back after the call. Message texts come from the table
 * behind Messages(), which a test comparing texts must fill first. The last tests cover the
 * editable values of each kind and the parsing of leading digits.
 */
#include "defs/fdt_subfield_checks.h"

#include <gtest/gtest.h>

#include "db/message_table.h"

namespace {

using K = FdtDefinitionKind;

// Message texts that name their entries: labels "L90" ... "L99", "L80", others "E<k>".
void NameTheEntries() {
  MessageTable& m = Messages();
  // A message can join a value's label and an entry: an empty code gives "L90 E393", an empty name
  // "L91 E393". Distinct texts show which label was used.
  for (int k = 90; k <= 99; ++k) m.SetText(k, "L" + std::to_string(k));
  m.SetText(80, "L80");
  for (int k : {373, 375, 382, 384, 387, 388, 392, 393, 394, 395, 396, 397, 398, 399}) m.SetText(k, "E" + std::to_string(k));
}

struct Case {
  const char* what;
  K kind;
  const char* occurrence;  // the values as a 100 occurrence
  const char* message;     // "" when OK closes the dialog
  int focus;               // the edit that takes the focus; -1 none
  const char* after;       // the values after OK's checks, as an occurrence; nullptr: unchanged
};

}  // namespace

// Each check of OK, in order, with the message it shows and the edit it focuses.
TEST(FdtSubfieldChecks, EachCheckNamesItsMessage) {
  NameTheEntries();
  using V = FdtSubfieldDef;
  // Code "d" and name "X" clash with no other occurrence, so such a row fails only for the fault
  // it names. Lengths count as numbers: "0" and "00" both give E395, while "05" passes and stays
  // "05". Two accepted rows are rewritten: a default "abcdefg" of length 5 becomes "abcde", and
  // kind 2 turns "multi:add:" into "replace:".
  const Case cases[] = {
      {"empty code", K::WithSubfields, "^nX^o1^r0^l0^w0", "L90 E393", V::kC, nullptr},
      {"upper-case code", K::WithSubfields, "^cB^nX^o1^r0^l0^w0", "E392", V::kC, nullptr},
      {"code of another occurrence", K::WithSubfields, "^ca^nX^o1^r0^l0^w0", "E394", V::kC, nullptr},
      {"empty name", K::WithSubfields, "^cd^o1^r0^l0^w0", "L91 E393", V::kN, nullptr},
      {"name of another in other case", K::WithSubfields, "^cd^nREMAINDER^o1^r0^l0^w0", "E388", V::kN, nullptr},
      {"repeatable not 0 or 1", K::WithSubfields, "^cd^nX^o1^r2^l0^w0", "L93 E382", V::kR, nullptr},
      {"fixed position of length 0", K::FixedLength, "^nDate^o1^r0^l0^w0", "E395", V::kL, nullptr},
      {"fixed position of length 00", K::FixedLength, "^nDate^o1^r0^l00^w0", "E395", V::kL, nullptr},
      {"length not a number", K::WithSubfields, "^cd^nX^o1^r0^lx^w0", "L94 E384", V::kL, nullptr},
      {"length empty", K::FixedLength, "^nDate^o1^r0^w0", "L94 E384", V::kL, nullptr},
      {"length with a leading zero", K::FixedLength, "^nDate^o1^r0^l05^w0", "", -1, nullptr},
      {"kind 4", K::WithSubfields, "^cd^nX^o1^r0^l0^w4", "L96 E396", V::kW, nullptr},
      {"kind 0 with a table", K::WithSubfields, "^cd^nX^o1^r0^l0^w0^xCODES", "E399", V::kX, nullptr},
      {"kind 0 with options", K::WithSubfields, "^cd^nX^o1^r0^l0^w0^amulti:", "E399", V::kA, nullptr},
      {"kind 1 with a key", K::WithSubfields, "^cd^nX^o1^r0^l0^w1^kK^fv1", "E398", V::kK, nullptr},
      {"kind 1 with only a format", K::WithSubfields, "^cd^nX^o1^r0^l0^w1^fv1", "", -1, nullptr},
      {"kind 2 without a format", K::WithSubfields, "^cd^nX^o1^r0^l0^w2^xTERMS", "E397", V::kF, nullptr},
      {"kind 2 with table and format", K::WithSubfields, "^cd^nX^o1^r0^l0^w2^xTERMS^fv1^amulti:add:", "", -1,
       "^cd^nX^o1^r0^l0^w2^xTERMS^fv1^areplace:"},
      {"kind 3 without a key", K::WithSubfields, "^cd^nX^o1^r0^l0^w3^xCODES^fv3", "E387", V::kK, nullptr},
      {"default cut to the length", K::FixedLength, "^nDate^o1^r0^l5^dabcdefg^w0", "", -1,
       "^nDate^o1^r0^l5^dabcde^w0"},
      {"default with length 0", K::WithSubfields, "^cd^nX^o1^r0^l0^dx^w0", "E375", V::kD, nullptr},
      {"without subfields: code and name not checked", K::WithoutSubfields, "^o1^r0^l0^w0", "", -1, nullptr},
      {"fixed length: code not checked", K::FixedLength, "^cB^nDate^o1^r0^l6^w0", "", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FdtSubfieldDef values = FdtSubfieldDef::FromOccurrence(c.occurrence);
    FdtSubfieldContext context;
    context.kind = c.kind;
    context.otherCodes = {"a", "b"};
    context.otherNames = {"Title", "Remainder"};
    const FdtSubfieldProblem problem = CheckSubfieldValues(values, context);
    // Entry 0 means no problem, so no text is built for it.
    EXPECT_EQ(problem.entry == 0 ? std::string() : SubfieldProblemText(problem), c.message);
    EXPECT_EQ(problem.focus, c.focus);
    // The fallback to the input needs occurrences written in the order ToOccurrence uses, without
    // empty values. It also proves that a failed check leaves the values as they were.
    EXPECT_EQ(values.ToOccurrence(), c.after ? c.after : c.occurrence);
  }
}

TEST(FdtSubfieldChecks, RepeatOptionNeedsARepeatableSubfield) {
  NameTheEntries();
  FdtSubfieldContext context;
  FdtSubfieldDef values = FdtSubfieldDef::FromOccurrence("^cd^nX^o1^r0^l0^w3^xCODES^kLANG^fv3^arepeat:");
  EXPECT_EQ(SubfieldProblemText(CheckSubfieldValues(values, context)), "E373");
  // Only r changes, so the move from entry 373 to 0 is due to it alone.
  values[FdtSubfieldDef::kR] = "1";
  EXPECT_EQ(CheckSubfieldValues(values, context).entry, 0);
}

// Which values each kind of definition lets the cataloguer change.
TEST(FdtSubfieldChecks, ReadOnlyMatrix) {
  const std::pair<K, const char*> rows[] = {
      {K::FixedLength, "nldwxkfa"}, {K::WithSubfields, "cnrlwxkfa"}, {K::WithoutSubfields, "wxkfa"}};
  for (const auto& [kind, editable] : rows) {
    std::string got;
    // Letters are gathered in kLetters order, so the expected strings must follow it. No kind
    // lists "o", and only a fixed length lists "d".
    for (int i = 0; i < FdtSubfieldDef::kCount; ++i)
      if (IsValueEditable(kind, i)) got += FdtSubfieldDef::kLetters[static_cast<size_t>(i)];
    EXPECT_EQ(got, editable);
  }
  // The first argument is the fixed length, the second the has-subfields flag.
  EXPECT_EQ(DefinitionKind("40", "0"), K::FixedLength);
  EXPECT_EQ(DefinitionKind("0", "1"), K::WithSubfields);
  EXPECT_EQ(DefinitionKind("0", "0"), K::WithoutSubfields);
}

// Digits count from the first character up to the first other one, so a blank or sign in front
// gives no number, which differs from 0. Too large a number is held at the largest 32-bit int.
TEST(FdtSubfieldChecks, LeadingNumber) {
  EXPECT_EQ(LeadingNumber("05"), 5);
  EXPECT_EQ(LeadingNumber("12ab"), 12);
  EXPECT_EQ(LeadingNumber("0"), 0);
  EXPECT_EQ(LeadingNumber(""), std::nullopt);
  EXPECT_EQ(LeadingNumber(" 5"), std::nullopt);
  EXPECT_EQ(LeadingNumber("-5"), std::nullopt);
  EXPECT_EQ(LeadingNumber("99999999999999"), 2147483647);
}
