// Reading fields, subfields, the leader and the directory; tagged text; the character map.
#include <cstring>

#include "engine_fixture.h"

using namespace enginetest;

namespace {

// The record sits in slot 0 and is not yet written. Tag 650 occurs three times, once empty, and
// tag 20 comes last, so the tests can see that record order is kept and not sorted by tag.
struct FieldsTest : EngineFixture {
  int s = 0;
  const Fields record = {{1, "ocm1"}, {245, "10^aTitle :^bsub /^cX."}, {650, "#0^aWhales"}, {650, ""},
                         {650, "#0^AUpper code^vFiction"}, {20, "^"}};
  void SetUp() override {
    EngineFixture::SetUp();
    s = CreateDb();
    SetFields(s, record);
  }
  std::string Subfield(int tag, int occ, char code, int* result = nullptr) {
    char buf[256];
    // Filling with Z makes a missing terminating zero show up: strlen would then disagree with the
    // returned count.
    std::memset(buf, 'Z', sizeof buf);
    const int n = TyxoGetSubfield(s, tag, occ, code, buf, sizeof buf - 1);
    if (result) *result = n;
    EXPECT_EQ(static_cast<int>(std::strlen(buf)), n > 0 ? n : 0);
    return buf;
  }
};

TEST_F(FieldsTest, FieldReadsCountBytesAndCutToTheBuffer) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  // The size passed counts text bytes without the terminating zero, so an 8-byte buffer passes 7.
  // The result is the number of bytes copied, not the full length of 22.
  EXPECT_EQ(TyxoGetField(s, 245, 1, buf, sizeof buf - 1), 7);
  EXPECT_STREQ(buf, "10^aTit");
  EXPECT_EQ(TyxoGetField(s, 650, 2, buf, sizeof buf - 1), 0) << "an empty occurrence";
  EXPECT_STREQ(buf, "");
  // Refilled, so that the empty string below must come from this call and not from the one before.
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_EQ(TyxoGetField(s, 650, 4, buf, sizeof buf - 1), 0) << "an absent occurrence";
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(TyxoGetField(s, 999, 1, buf, sizeof buf - 1), 0);
  EXPECT_EQ(TyxoGetField(s, 245, 0, buf, sizeof buf - 1), 0);
  EXPECT_EQ(TyxoGetField(s, 245, 1, buf, 0), 0);
  EXPECT_STREQ(buf, "") << "size 0: room for the terminating zero only";
  EXPECT_EQ(TyxoGetField(s, 245, 1, buf, -1), tyxo::kBadArgument);
  EXPECT_EQ(TyxoGetField(s, 245, 1, nullptr, 10), tyxo::kBadArgument);
  EXPECT_EQ(TyxoGetField(999, 245, 1, buf, sizeof buf - 1), tyxo::kBadHandle);

  // Positions run from 1 to 6 here. Those outside give 0 like an empty field, not an error code.
  for (int pos : {0, 7, -1}) EXPECT_EQ(TyxoGetFieldAt(s, pos, buf, sizeof buf - 1), 0) << pos;
  EXPECT_EQ(TyxoGetFieldAt(s, 1, buf, sizeof buf - 1), 4);
  EXPECT_STREQ(buf, "ocm1");
  EXPECT_EQ(TyxoGetFieldAt(s, 6, buf, sizeof buf - 1), 1);
  EXPECT_EQ(TyxoCountOccurrences(s, 650), 3);
  EXPECT_EQ(TyxoCountOccurrences(s, 651), 0);
}

TEST_F(FieldsTest, SubfieldsByCodeInEitherCase) {
  struct Case {
    int tag, occ;
    char code;
    std::string text;
  };
  // Case is ignored on both sides: 'A' finds ^a, and 'a' finds the stored ^A of the third 650. A
  // letter in plain text, such as the o of ocm1, is no subfield, nor is a lone ^ at the end of a
  // field.
  const Case cases[] = {
      {245, 1, 'a', "Title :"}, {245, 1, 'b', "sub /"}, {245, 1, 'c', "X."}, {245, 1, 'A', "Title :"},
      {245, 1, 'd', ""},        {650, 3, 'a', "Upper code"}, {650, 3, 'v', "Fiction"}, {650, 2, 'a', ""},
      {1, 1, 'o', ""},          {20, 1, '^', ""},      {999, 1, 'a', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + "/" + std::to_string(c.occ) + " ^" + c.code);
    int n = -1;
    EXPECT_EQ(Subfield(c.tag, c.occ, c.code, &n), c.text);
    EXPECT_EQ(n, static_cast<int>(c.text.size()));
  }
}

TEST_F(FieldsTest, LeaderAndDirectoryDescribeTheRecord) {
  TyxoLeader l;
  ASSERT_EQ(TyxoReadLeader(s, l), 0);
  EXPECT_EQ(l.fieldCount, 6);
  EXPECT_EQ(l.mfn, 0);
  EXPECT_EQ(l.deleted, 0);
  // The lengths of the six fields in record order, 60 in all. Positions in the directory add up
  // the same way: 245 starts at 4 and the first 650 at 4 + 22 = 26.
  EXPECT_EQ(l.dataLength, 4 + 22 + 10 + 0 + 23 + 1);
  EXPECT_GT(l.length, l.base + l.dataLength);
  std::vector<TyxoDirectoryEntry> dir;
  ASSERT_EQ(TyxoReadDirectory(s, 2, 4, dir), 3);
  EXPECT_EQ(dir[0].tag, 245);
  EXPECT_EQ(dir[0].position, 4);
  EXPECT_EQ(dir[0].length, 22);
  EXPECT_EQ(dir[1].tag, 650);
  EXPECT_EQ(dir[1].position, 26);
  EXPECT_EQ(dir[2].length, 0);
  // An end past the last field is cut back, so 5 to 99 yields fields 5 and 6. A start past the end
  // yields none, but a start of 0 is an error.
  EXPECT_EQ(TyxoReadDirectory(s, 5, 99, dir), 2);
  EXPECT_EQ(dir[1].tag, 20);
  EXPECT_EQ(TyxoReadDirectory(s, 7, 9, dir), 0);
  EXPECT_EQ(TyxoReadDirectory(s, 0, 3, dir), tyxo::kBadArgument);

  // After a write the leader tells the MFN, and a bigger record is longer.
  ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
  const int before = l.length;
  TyxoAddField(s, 0, 500, "more");
  ASSERT_EQ(TyxoReadLeader(s, l), 0);
  EXPECT_EQ(l.mfn, 1);
  EXPECT_GT(l.length, before);
}

TEST_F(FieldsTest, DumpWritesTaggedTextOrFailsWhenItDoesNotFit) {
  const std::string want =
      "<1>ocm1</1><245>10^aTitle :^bsub /^cX.</245><650>#0^aWhales</650><650></650>"
      "<650>#0^AUpper code^vFiction</650><20>^</20>";
  // One byte more than the text, for the terminating zero that the size passed to the dump leaves
  // out.
  std::vector<char> buf(want.size() + 1, 'Z');
  EXPECT_EQ(TyxoDumpRecord(s, buf.data(), static_cast<int>(want.size())), static_cast<int>(want.size()));
  EXPECT_EQ(std::string(buf.data()), want);
  std::vector<char> small(want.size(), 'Z');
  // Unlike a field read, a dump one byte short fails, leaves an empty string and names the size
  // needed in the message.
  EXPECT_LT(TyxoDumpRecord(s, small.data(), static_cast<int>(want.size()) - 1), 0) << "never cut";
  EXPECT_EQ(small[0], '\0');
  EXPECT_NE(TyxoLastMessage(s).find(std::to_string(want.size())), std::string::npos);
  TyxoResetRecord(s, 0);
  EXPECT_EQ(TyxoDumpRecord(s, buf.data(), 0), 0) << "an empty record dumps as nothing";
}

TEST_F(FieldsTest, LoadAddsTheGroupsOfTaggedText) {
  struct Case {
    std::string text;
    Fields added;
  };
  // A group ends only at a closing tag with its own number, so </24> and </2450> inside 245 are
  // content. Numbers compare by value, which lets <0003000> close with </3000>, and white space
  // between groups is skipped.
  const Case cases[] = {
      {"<20>x</20>", {{20, "x"}}},
      {"<020>lead</020><0003000>zeros</3000>", {{20, "lead"}, {3000, "zeros"}}},
      {" <1>a</1>\r\n\t<2>b</2> \n", {{1, "a"}, {2, "b"}}},
      {"<245>a <b> c</245>", {{245, "a <b> c"}}},
      {"<245>x</24>y</2450>z</245>", {{245, "x</24>y</2450>z"}}},
      {"<245><650>inner</650></245>", {{245, "<650>inner</650>"}}},
      {"<500></500>", {{500, ""}}},
      {"<500>line\r\nbreak</500>", {{500, "line\r\nbreak"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Loading appends, so the field set here must still stand in front of the loaded ones.
    SetFields(s, {{9, "kept"}});
    ASSERT_EQ(TyxoLoadRecordText(s, c.text), 0) << TyxoLastMessage(s);
    Fields want = {{9, "kept"}};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(AllFields(s), want);
  }
}

TEST_F(FieldsTest, MalformedTaggedTextChangesNothing) {
  // Two cases begin with a complete group before the fault, which shows that a sound start is not
  // added either. The explicit length of 10 keeps the zero byte inside its string.
  const std::string malformed[] = {
      "<245>open",          "<245>x</246>",    "text<1>a</1>",       "<0>zero</0>",  "<70000>x</70000>",
      "<1>a</1>junk",       "<x>a</x>",        "<1>a</1><2>b",       "<1 >a</1>",    std::string("<1>n\0l</1>", 10),
      "<1>ok</1><245>cut</24",
  };
  for (const auto& m : malformed) {
    SCOPED_TRACE(m);
    SetFields(s, record);
    EXPECT_EQ(TyxoLoadRecordText(s, m), tyxo::kBadCommand);
    EXPECT_NE(TyxoLastMessage(s).find("byte"), std::string::npos) << TyxoLastMessage(s);
    EXPECT_EQ(AllFields(s), record);
  }
}

TEST_F(FieldsTest, DumpAndLoadRoundTripContentWithAngleBrackets) {
  // The content looks like tags: </5> must not close 520, and <20> within field 20 must not open a
  // new group.
  const Fields tricky = {{245, "10^aA <b>bold</b> title"}, {520, "x > y and a </5> in it"}, {20, "<20>"}};
  SetFields(s, tricky);
  std::vector<char> buf(32768);
  ASSERT_GT(TyxoDumpRecord(s, buf.data(), 32767), 0);
  TyxoResetRecord(s, 0);
  ASSERT_EQ(TyxoLoadRecordText(s, buf.data()), 0);
  EXPECT_EQ(AllFields(s), tricky);
}

struct CharMapTest : EngineFixture {
  int target = 0;
  void SetUp() override {
    EngineFixture::SetUp();
    // Each record of this database is one pair: field 1 is the text to find and field 2 its
    // replacement.
    const int g = CreateDb("gizmod");
    Add(g, {{1, "ae"}, {2, "\x91"}});
    Add(g, {{1, "a"}, {2, "A"}});
    Add(g, {{1, "aeb"}, {2, "X"}});
    Add(g, {{1, "q"}, {2, "Q"}}, true);  // deleted: not a pair
    Add(g, {{2, "nothing to replace"}});  // no field 1: never applies
    Add(g, {{1, "1"}, {2, "one"}});
    Add(g, {{1, "zz"}});                 // no field 2: removes
    target = CreateDb("target");
  }
};

TEST_F(CharMapTest, LoadedTextGoesThroughTheLongestMatchingPair) {
  ASSERT_EQ(TyxoSetGizmo(target, Base("gizmod")), 0) << TyxoLastMessage(target);
  ASSERT_EQ(TyxoLoadRecordText(target, "<1>aeb ae a q zzz 1</1><245>bae</245>"), 0);
  // At aeb the longest key wins over ae and a, giving X. The q stays because its pair is deleted,
  // zzz loses zz and keeps one z, and 1 becomes one. The tag number <1> is not mapped, although 1
  // is a key.
  EXPECT_EQ(AllFields(target), (Fields{{1, "X \x91 A q z one"}, {245, "b\x91"}}));
  // Only the loaded text is mapped.
  TyxoAddField(target, 0, 500, "ae");
  TyxoUpdateFields(target, 0, "a501|ae|");
  EXPECT_EQ(Field(target, 500), "ae");
  EXPECT_EQ(Field(target, 501), "ae");
  // Removed, the map no longer applies; a missing database attaches nothing.
  ASSERT_EQ(TyxoSetGizmo(target, ""), 0);
  TyxoLoadRecordText(target, "<2>ae</2>");
  EXPECT_EQ(Field(target, 2), "ae");
  EXPECT_EQ(TyxoSetGizmo(target, Base("missing")), tyxo::kCannotOpen);
  TyxoLoadRecordText(target, "<3>ae</3>");
  EXPECT_EQ(Field(target, 3), "ae");
}

TEST_F(CharMapTest, EachSpaceHasItsOwnMap) {
  // Both spaces use the same database, so an unmapped result here shows that the map belongs to
  // the space and not to the files.
  const int other = OpenDb("target");
  ASSERT_EQ(TyxoSetGizmo(target, Base("gizmod")), 0);
  TyxoLoadRecordText(other, "<1>ae</1>");
  EXPECT_EQ(Field(other, 1), "ae");
}

}  // namespace
