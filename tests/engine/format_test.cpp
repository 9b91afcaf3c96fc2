// The format language on one record: the cases that pin its semantics, then every element,
// mode, function and error code.
#include <gtest/gtest.h>

#include <vector>

#include "format_fixture.h"

using namespace fmt_test;
using tyxo::fmt::kSyntaxError;
using tyxo::fmt::kTypeError;
using tyxo::fmt::kUnknownName;

namespace {

struct Case {
  std::string format;
  // For an error row the code stands in result and the output must be empty, so a partial output
  // also fails the row.
  Outcome expected;
};

// Compares result and output together, with default options, so no row here sees index definition
// lines. A failed row doesn't stop the ones after it.
void RunTable(const std::vector<Case>& cases, const tyxo::Record& record) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Eval(c.format, record), c.expected);
  }
}

TEST(FormatLanguage, PinnedCases) {
  // Both mhl rows on 245 give the same text by different ways: *2 skips the indicators "10" by
  // offset, while without it the mode drops them. The ISBN literal vanishes because it is tied to
  // a field the record lacks, and nocc(v650)+1 is 3, padded to width 3.
  RunTable({
               {"mfn", Output("000007")},
               {"v245^a", Output("Moby Dick :")},
               {"\"Title: \"v245^a", Output("Title: Moby Dick :")},
               {"\"ISBN \"v020^a", Output("")},
               {"v650^a", Output("Whales; Sea stories.")},
               {"(|- |v650^a/)", Output("- Whales\r\n- Sea stories.\r\n")},
               {"mhl,v245*2", Output("Moby Dick : or the whale / Herman Melville.")},
               {"mhl,v245", Output("Moby Dick : or the whale / Herman Melville.")},
               {"mdl,v650^a", Output("Whales. Sea stories. ")},
               {"if p(v020) then 'has ISBN' else 'no ISBN' fi", Output("no ISBN")},
               {"if (v906='a' or v906='t') then 'OK' else 'BAD'fi", Output("OK")},
               {"v906='a' or v906='t'", Output("")},
               {"IF A(V20) THEN 'A20|^A0000|' FI", Output("A20|^A0000|")},
               {"f(nocc(v650)+1,3,0)", Output("  3")},
               {"mid(v245^a,1,4),'/',size(v245^a)", Error(kTypeError)},
               {"v245^a,'", Error(kSyntaxError)},
               {"bogus(v245)", Error(kUnknownName)},
               {"", Output("")},
           },
           MobyDick());
}

// Where a line break or a column lands depends on what has been output so far: / does nothing at
// the start of a line, # always breaks, and c moves to a column counted from 1 on the current
// line.
TEST(FormatLanguage, LiteralsLineBreaksAndLayout) {
  // In 'a'#'bc'c5'd' the new line holds bc in columns 1 and 2, so two spaces bring d to column 5.
  // After abcdef the next column is 7, past 3, so c3 breaks the line and adds two spaces. % keeps
  // the break that ends a line with text, but with nothing before it all breaks go. A doubled
  // quote is no escape: it ends one literal and starts the next.
  RunTable({
               {"'a'/'b'", Output("a\r\nb")},
               {"/'a'", Output("a")},                      // no break on empty output
               {"'a'//'b'", Output("a\r\nb")},             // nor after a break
               {"'a'##'b'", Output("a\r\n\r\nb")},
               {"#'a'", Output("\r\na")},
               {"'a'###%", Output("a\r\n")},               // % drops the empty lines at the end
               {"##%'b'", Output("b")},
               {"'ab'x3'c'", Output("ab   c")},
               {"'ab'c4'x'", Output("ab x")},              // next byte at column 4
               {"'ab'c3'x'", Output("abx")},
               {"'abcdef'c3'x'", Output("abcdef\r\n  x")}, // past the column: a new line first
               {"'a'#'bc'c5'd'", Output("a\r\nbc  d")},    // columns count from the line start
               {"mfn(3)", Output("007")},
               {"mfn(1)", Output("7")},
               {"MFN", Output("000007")},
               {"'x''y'", Output("xy")},                   // the text runs to the next quote
               {"'it''s'", Output("its")},
               {"'a'/* note */'b'", Output("ab")},
               {"/* only a note */", Output("")},
               {"'a'\r\n\t 'b',,,'c'", Output("abc")},
               {"'Mixed Case KEPT'", Output("Mixed Case KEPT")},
               {"mpu,'lower'", Output("lower")},           // modes never touch literals
               {"  \r\n ", Output("")},
           },
           MobyDick());
}

// In *offset.length the offset counts from 0, while occurrences in [ ] count from 1. Ranges that
// are reversed or lie past the end give an empty text, not an error.
TEST(FormatLanguage, FieldSelectors) {
  // v245*4.4 skips the four bytes "10^a" of the raw field and takes "Moby". With a subfield the
  // offset counts within its text: v650^a[2]*4.3 skips "Sea " and takes "sto". The tag is read as
  // a number, so v0245 is v245.
  RunTable({
               {"V245^A", Output("Moby Dick :")},
               {"v245^B", Output("or the whale /")},
               {"v0245^a", Output("Moby Dick :")},
               {"v8*35.3", Output("eng")},
               {"v245^x", Output("")},
               {"v245*4.4", Output("Moby")},
               {"v245^a*5", Output("Dick :")},
               {"v245^a.4", Output("Moby")},
               {"v245*100", Output("")},
               {"v245", Output("10^aMoby Dick :^bor the whale /^cHerman Melville.")},
               {"v650^a[2]", Output("Sea stories.")},
               {"v650^a[LAST]", Output("Sea stories.")},
               {"v650^a[1..2]", Output("Whales; Sea stories.")},
               {"v650^a[ 2 .. last ]", Output("Sea stories.")},
               {"v650^a[3]", Output("")},
               {"v650^a[2..1]", Output("")},
               {"v650^v", Output("Fiction.")},  // occurrences without the subfield output nothing
               {"v650^a[2]*4.3", Output("sto")},
               {"v999", Output("")},
           },
           MobyDick());
}

// A "..." literal comes once if its field has output, a |...| literal comes with each occurrence.
// A + between it and the selector leaves out the outer one: the prefix of the first occurrence or
// the suffix of the last.
TEST(FormatLanguage, LiteralsTiedToSelectors) {
  // The usual "; " between occurrences gives way to |...| literals but stays with "..." ones, as
  // "S: Whales; Sea stories.." shows. A "..." between two selectors is the suffix of the left one,
  // so it disappears with v020 and stays with v906. Commas and modes in between change nothing
  // about this.
  RunTable({
               {"|- |v650^a", Output("- Whales- Sea stories.")},
               {"v650^a|; |", Output("Whales; Sea stories.; ")},
               {"v650^a+|; |", Output("Whales; Sea stories.")},
               {"|; |+v650^a", Output("Whales; Sea stories.")},
               {"\"S: \"v650^a\".\"", Output("S: Whales; Sea stories..")},
               {"\"[\"|<|v650^a|>|\"]\"", Output("[<Whales><Sea stories.>]")},
               {"v020^a\" / \"v245^a", Output("Moby Dick :")},      // a suffix goes with its field
               {"v906\" / \"v245^a", Output("a / Moby Dick :")},    // between two: the left one's
               {"v906,\" / \",v245^a", Output("a / Moby Dick :")},  // commas do not untie it
               {"\"A:\"v020\"!\" 'x' \"B:\"v906", Output("xB:a")},
               {"v906 |-|+ v650^a", Output("aWhales-Sea stories.")},  // |..|+ is the next one's prefix
               {"\"Title: \"mpu,v245^a", Output("Title: MOBY DICK :")},   // a mode does not untie
               {"v245^a mhl \" (\" mpl \")\" 'x'", Output("Moby Dick : ()x")},
           },
           MobyDick());
}

TEST(FormatLanguage, Modes) {
  tyxo::Record r = MobyDick();
  // Under mpu each \x82 comes out as \x90, so upper-casing covers bytes beyond ASCII. mpu leaves
  // the delimiter in place and raises its code too, giving ^A.
  r.fields.push_back({500, "\x82t\x82 ^aavec caf\x82"});  // CP850 bytes
  r.fields.push_back({501, "^a^bstart"});
  // mdl closes each occurrence with ". ", but adds only the space when it already ends in
  // punctuation: "Whales" becomes "Whales. ", while "What?" becomes "What? ".
  r.fields.push_back({502, "^aWhat?"});
  // The text before ^a in 500 ends with a space and mhl turns the delimiter into another, hence
  // the two spaces in that row. The mode is part of the run's state: a mode set in a branch holds
  // after fi, but s() puts the earlier one back at its end.
  RunTable({
               {"mpu,v245^a", Output("MOBY DICK :")},
               {"mhl,v100", Output("Melville, Herman, 1819-1891.")},
               {"mhl,v650", Output("Whales, Fiction.; Sea stories.")},
               {"mhu,v650", Output("WHALES, FICTION.; SEA STORIES.")},
               {"mdl,v650", Output("Whales, Fiction. Sea stories. ")},
               {"mdu,v650^a", Output("WHALES. SEA STORIES. ")},
               {"mdl,v502", Output("What? ")},
               {"mhl,v501", Output("start")},  // a delimiter with nothing before it is dropped
               {"mhl,v245^a mpl,v650[1]", Output("Moby Dick :#0^aWhales^vFiction.")},
               {"mpu,v500", Output("\x90T\x90 ^AAVEC CAF\x90")},
               {"mhl,v500", Output("\x82t\x82  avec caf\x82")},
               {"if p(v906) then mpu fi v906", Output("A")},  // a mode holds from where it runs
               {"s(mpu,v906) v906", Output("Aa")},  // but not out of s()
           },
           r);
}

// The body is repeated once per occurrence, each pass showing the next one of its fields, until no
// field has any left. iocc is the number of the pass, from 1, and 0 outside a group.
TEST(FormatLanguage, RepeatableGroups) {
  // In the second pass of (v245^a'|'v650^a'/') field 245 has run out, but the pass goes on for 650
  // and its plain literals still come: "|Sea stories./". A selector with its own index, like
  // v245^a[1], shows the same occurrence in each pass. A group may not contain another, not even
  // inside s().
  RunTable({
               {"(f(iocc,1,0)'.'v650^a' ')", Output("1.Whales 2.Sea stories. ")},
               {"f(iocc,1,0)", Output("0")},
               {"(v650^a+|; |)", Output("Whales; Sea stories.")},
               {"(|; |+v650^a)", Output("Whales; Sea stories.")},
               {"(\"<\"v650^a\">\")", Output("<Whales><Sea stories.>")},
               {"(v245^a'|'v650^a'/')", Output("Moby Dick :|Whales/|Sea stories./")},
               {"(v650^a' 'v245^a[1]'/')", Output("Whales Moby Dick :/Sea stories. Moby Dick :/")},
               {"(if v650:'sea' then v650^a fi)", Output("Sea stories.")},
               {"(v020)", Output("")},
               {"(s(v650^a)'/')", Output("Whales/Sea stories./")},
               {"(v650^a (v245))", Error(kSyntaxError)},
               {"(v245 s((v245)))", Error(kSyntaxError)},
           },
           MobyDick());
}

// not binds tighter than and, and tighter than or. A string used as a condition is true when it is
// not empty, whereas a number is no condition at all and ends in a type error.
TEST(FormatLanguage, ConditionsInFormats) {
  // Two strings are compared byte by byte, so '10' < '9' holds; with a number on one side both
  // count as numbers and '10' > 9 holds as well. v8*7.4 takes "1851" out of the field. An
  // unindexed selector is compared as its whole joined output, "Whales; Sea stories.".
  RunTable({
               {"if p(v245) then if a(v020) then 'x' fi fi", Output("x")},
               {"if nocc(v650)=2 then 'two' fi", Output("two")},
               {"if val(v8*7.4) > 1800 then 'old' fi", Output("old")},
               {"if v906:'A' then 'yes' fi", Output("yes")},  // : ignores case
               {"if v906='A' then 'yes' else 'no' fi", Output("no")},  // = does not
               {"if v245:'WHALE /' then 'in' fi", Output("in")},
               {"if 'abc' < 'abd' then 'lt' fi", Output("lt")},
               {"if '10' < '9' then 'bytes' fi", Output("bytes")},
               {"if '10' > 9 then 'number' fi", Output("number")},  // a number makes it numeric
               {"if v906 <> 'b' then 'ne' fi", Output("ne")},
               {"if v906 then 'set' fi, if v020 then 'unset' fi", Output("set")},
               {"if not p(v020) and v906='a' or p(v999) then 'x' fi", Output("x")},
               {"if not (p(v245) and p(v020)) then 'x' fi", Output("x")},
               {"if mfn >= 7 and mfn <= 7 then 'seven' fi", Output("seven")},
               {"if p(v020) then 'a' else if p(v245) then 'b' fi fi", Output("b")},
               {"if p(v245) then else 'no' fi", Output("")},
               {"if v650^a='Whales; Sea stories.' then 'joined' fi", Output("joined")},
               {"if (nocc(v650)+1)*2 = 6 then 'six' fi", Output("six")},
               {"if v245^a:'' then 'empty found' fi", Output("empty found")},
           },
           MobyDick());
}

// Positions in mid and instr count from 1, unlike the offset after *, and instr gives 0 for no
// match. Lengths beyond the text are cut to it and negative ones give an empty text.
TEST(FormatLanguage, Functions) {
  // A start of 0 in mid acts as 1 without shortening the length, so four bytes still come. -7/2 is
  // -3.5 and rounds away from zero to -4, and dividing by zero gives 0 instead of an error.
  // Replacing an empty text changes nothing. s(v906,'-',mfn) is "a-000007", of which *1.3 takes
  // "-00".
  RunTable({
               {"replace(v245^a,' ','_')", Output("Moby_Dick_:")},
               {"replace('aaa','a','')", Output("")},
               {"replace('abc','','x')", Output("abc")},
               {"replace('aXbXc','X','--')", Output("a--b--c")},
               {"left(v245^a,4)", Output("Moby")},
               {"right(v245^a,6)", Output("Dick :")},
               {"mid(v245^a,6,100)", Output("Dick :")},
               {"mid(v245^a,0,4)", Output("Moby")},
               {"mid('abc',5,2)", Output("")},
               {"mid('abc',2,-1)", Output("")},
               {"left('abc',-1)", Output("")},
               {"right('abc',10)", Output("abc")},
               {"f(size(v245^a),0,0)", Output("11")},
               {"f(instr(v245^a,'Dick'),0,0)", Output("6")},
               {"f(instr('abc','z'),0,0)", Output("0")},
               {"f(val('ab-12.5cd'),0,2)", Output("-12.50")},
               {"f(val('none'),0,0)", Output("0")},
               {"f(7/2,0,1), ' ', f(-7/2,0,0), ' ', f(2/0,0,0)", Output("3.5 -4 0")},
               {"f(1-3*2,0,0), f((1-3)*2,3,0), f(-(2),3,0)", Output("-5 -4 -2")},
               {"f(mfn*1.5,8,2)", Output("   10.50")},
               {"f(nocc(v650^a),0,0)", Output("2")},
               {"s(v906,'-',mfn)*1.3", Output("-00")},
               {"s(v020)", Output("")},
               {"left(s(mhl,v245),9)", Output("Moby Dick")},
               {"F(SIZE(REPLACE(V245^A,' ','')),0,0)", Output("9")},
           },
           MobyDick());
}

// A number can't be output by itself; it needs f() to become text, which is why 42, iocc and
// nocc(v650) are type errors as whole formats. Tags outside the accepted range, such as v0 and
// v70000, count as unknown names and not as syntax errors.
TEST(FormatLanguage, ErrorCodes) {
  // In "abc" 'x' v245 the plain literal breaks the tie to the selector, which a comma or a mode
  // would not do, and a tied literal without a selector is an error.
  RunTable({
               {"v245^", Error(kSyntaxError)},
               {"v245[", Error(kSyntaxError)},
               {"v245[x]", Error(kSyntaxError)},
               {"v245^a.", Error(kSyntaxError)},
               {"v245*", Error(kSyntaxError)},
               {"v70000", Error(kUnknownName)},
               {"v0", Error(kUnknownName)},
               {"'abc", Error(kSyntaxError)},
               {"\"abc", Error(kSyntaxError)},
               {"|abc", Error(kSyntaxError)},
               {"\"abc\"", Error(kSyntaxError)},            // touches no selector
               {"\"abc\" 'x' v245", Error(kSyntaxError)},
               {"+|x| v245", Error(kSyntaxError)},
               {"'a' /* open", Error(kSyntaxError)},
               {"if p(v245) then 'x'", Error(kSyntaxError)},
               {"if p(v245) 'x' fi", Error(kSyntaxError)},
               {"fi", Error(kSyntaxError)},
               {"'a' else 'b'", Error(kSyntaxError)},
               {")", Error(kSyntaxError)},
               {"(v245", Error(kSyntaxError)},
               {"mfn(", Error(kSyntaxError)},
               {"mfn(x)", Error(kSyntaxError)},
               {"'a' + 'b'", Error(kTypeError)},
               {"f(nocc('x'),0,0)", Error(kSyntaxError)},
               {"s(v245", Error(kSyntaxError)},
               {"42", Error(kTypeError)},
               {"val(v245)", Error(kTypeError)},
               {"iocc", Error(kTypeError)},
               {"nocc(v650)", Error(kTypeError)},
               {"'x' p(v245)", Error(kTypeError)},
               {"f('abc',1,0)", Error(kTypeError)},
               {"mid(v245,'a',2)", Error(kTypeError)},
               {"size(5)", Error(kTypeError)},
               {"if v245 + 1 = 2 then 'x' fi", Error(kTypeError)},
               {"if nocc(v650) then 'x' fi", Error(kTypeError)},
               {"if p(v245) = 'x' then fi", Error(kTypeError)},
               {"if 1 : 'x' then fi", Error(kTypeError)},
               {"xyz", Error(kUnknownName)},
               {"if zap(v1) then fi", Error(kUnknownName)},
           },
           MobyDick());
}

// Offsets count from 0 and point to where the faulty element starts: the open quote at 7, not the
// end of the text. size is at 20, after 15 bytes of mid(...), a comma, three bytes of '/' and a
// comma. When fi is missing there is nothing to point to, so the offset is the text's length, 22.
TEST(FormatLanguage, DiagnosticNamesTheByteOffset) {
  struct Row {
    std::string format;
    int code;
    std::size_t offset;
  };
  for (const auto& row : std::vector<Row>{{"v245^a,'", kSyntaxError, 7},
                                          {"'ok' bogus(v1)", kUnknownName, 5},
                                          {"mid(v245^a,1,4),'/',size(v245^a)", kTypeError, 20},
                                          {"if p(v1) then\r\n  'x'\r\n", kSyntaxError, 22}}) {
    SCOPED_TRACE(row.format);
    tyxo::fmt::CompileError error;
    EXPECT_EQ(tyxo::fmt::Compile(row.format, &error), nullptr);
    EXPECT_EQ(error.code, row.code);
    EXPECT_EQ(error.offset, row.offset);
    EXPECT_NE(error.Describe().find("at byte " + std::to_string(row.offset)), std::string::npos) << error.Describe();
  }
  // Filled with an old error first, so the check below fails if a successful compile leaves the
  // caller's diagnostic untouched.
  tyxo::fmt::CompileError error{kSyntaxError, 3, "old"};
  EXPECT_NE(tyxo::fmt::Compile("v245", &error), nullptr);
  EXPECT_EQ(error.code, 0);  // a success clears the diagnostic
}

}  // namespace
