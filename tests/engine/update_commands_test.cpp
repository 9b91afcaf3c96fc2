// Field update commands on a record slot.
#include "engine_fixture.h"
#include "platform/codepage.h"

using namespace enginetest;

namespace {

// Runs command strings and their structured counterparts on a slot that is put back to the same
// six fields and MFN 7 before each case. The fields, the deletion mark and the MFN are then
// compared, so an unwanted side effect shows as well as a missing change. A string is applied from
// left to right, and one with an error anywhere must leave the slot untouched.
struct UpdateCommandsTest : EngineFixture {
  int s = 0;
  // Three fields share tag 650, to tell occurrences apart, and tag 100 stands last, so that
  // sorting has something to move.
  const Fields start = {{1, "a"}, {245, "x"}, {650, "p"}, {650, "q"}, {650, "r"}, {100, "z"}};
  void SetUp() override {
    EngineFixture::SetUp();
    s = CreateDb();
    Reset();
  }
  void Reset() {
    TyxoResetRecord(s, 0);
    SetFields(s, start);
    TyxoUpdateFields(s, 0, "=7");
  }
  bool Deleted() {
    TyxoLeader l;
    TyxoReadLeader(s, l);
    return l.deleted != 0;
  }
};

TEST_F(UpdateCommandsTest, EachCommandAndSeveralInOneString) {
  // The delimiter is given as an ANSI code and converted, because the command string holds OEM
  // bytes.
  const std::string ac = std::string(1, static_cast<char>(platform::AnsiToOemByte(0xAC)));
  auto with = [this](int tag, const std::string& text) {
    Fields f = start;
    f.emplace_back(tag, text);
    return f;
  };
  struct Case {
    std::string commands;
    Fields fields;
    bool deleted = false;
    int mfn = 7;
  };
  // Deleting a tag or occurrence that is absent succeeds and changes nothing. Sorting is by tag
  // and keeps the order within a tag: "d650/1 a650|n| s" removes p, appends n and leaves 650 as q,
  // r, n.
  const Case cases[] = {
      {"d650", {{1, "a"}, {245, "x"}, {100, "z"}}},
      {"d650/2", {{1, "a"}, {245, "x"}, {650, "p"}, {650, "r"}, {100, "z"}}},
      {"d650/3", {{1, "a"}, {245, "x"}, {650, "p"}, {650, "q"}, {100, "z"}}},
      {"d650/9", start},
      {"d999", start},
      {"d*", {}},
      {"d.", start, true},
      {"a245|new|", with(245, "new")},
      {"a245||", with(245, "")},
      {"a500" + ac + "^aNote|with bars|" + ac, with(500, "^aNote|with bars|")},
      {"a500 two ", with(500, "two")},  // a blank as the delimiter
      {"a0020|lead|", with(20, "lead")},
      {"a500|one\r\ntwo|", with(500, "one\r\ntwo")},
      {"=42", start, false, 42},
      {"=0", start, false, 0},
      {"s", {{1, "a"}, {100, "z"}, {245, "x"}, {650, "p"}, {650, "q"}, {650, "r"}}},
      {"d650/1 a650|n| s", {{1, "a"}, {100, "z"}, {245, "x"}, {650, "q"}, {650, "r"}, {650, "n"}}},
      {"D245\r\nA245|y|\nS", {{1, "a"}, {100, "z"}, {245, "y"}, {650, "p"}, {650, "q"}, {650, "r"}}},
      {"d*a1|only|=3d.", {{1, "only"}}, true, 3},
      {"", start},
      {" \t\r\n", start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("commands: " + c.commands);
    Reset();
    ASSERT_EQ(TyxoUpdateFields(s, 0, c.commands), 0) << TyxoLastMessage(s);
    EXPECT_EQ(AllFields(s), c.fields);
    EXPECT_EQ(Deleted(), c.deleted);
    EXPECT_EQ(TyxoGetRecordMfn(s, 0), c.mfn);
  }
}

TEST_F(UpdateCommandsTest, MalformedStringsChangeNothing) {
  // "a245|ok| q" and "s d" begin with a valid command, so they show that nothing is applied when a
  // later one is wrong. The string with a NUL needs its length of 10, or it would end at that
  // byte.
  const std::string malformed[] = {
      "x",         "d",           "d/2",        "d245/",      "d245/0",   "d0",     "d65536",  "a245",
      "a245|open", "a|x|",        "a0|x|",      "=",          "=abc",     "=-1",    "d245 x",  "a245|ok| q",
      "s d",       "=99999999999", "d245/99999999999", std::string("a245|nul\0|", 10), "d 245",
  };
  for (const auto& m : malformed) {
    SCOPED_TRACE("commands: " + m);
    Reset();
    EXPECT_EQ(TyxoUpdateFields(s, 0, m), tyxo::kBadCommand);
    EXPECT_NE(TyxoLastMessage(s).find("byte"), std::string::npos) << TyxoLastMessage(s);
    EXPECT_EQ(AllFields(s), start);
    EXPECT_FALSE(Deleted());
    EXPECT_EQ(TyxoGetRecordMfn(s, 0), 7);
  }
}

TEST_F(UpdateCommandsTest, CommandsWorkOnTheSlotTheyName) {
  Reset();
  TyxoCopyRecord(s, 0, s, 1);
  ASSERT_EQ(TyxoUpdateFields(s, 1, "d*a9|backup|=2"), 0);
  EXPECT_EQ(AllFields(s), start);
  EXPECT_EQ(TyxoGetRecordMfn(s, 1), 2);
  // AllFields reads slot 0, so the result of slot 1 is brought there to be compared.
  TyxoCopyRecord(s, 1, s, 0);
  EXPECT_EQ(AllFields(s), (Fields{{9, "backup"}}));
  // A space has slots 0 and 1; another slot number is refused in the same way as an unknown space.
  EXPECT_EQ(TyxoUpdateFields(s, 2, "s"), tyxo::kBadHandle);
  EXPECT_EQ(TyxoUpdateFields(9999, 0, "s"), tyxo::kBadHandle);
}

TEST_F(UpdateCommandsTest, StructuredChangesTakeAnyContentLiterally) {
  const std::string ac = std::string(1, static_cast<char>(platform::AnsiToOemByte(0xAC)));
  // Holds delimiters and whole commands as content. If the structured calls built a command string
  // from it, fields would vanish or the MFN would become 9.
  const std::string tricky = "before" + ac + "d*" + ac + "a1" + ac + "after|=9 s";
  Reset();
  ASSERT_EQ(TyxoAddField(s, 0, 500, tricky), 0);
  ASSERT_EQ(TyxoReplaceField(s, 0, 650, 2, ac + "d650" + ac), 0);
  EXPECT_EQ(AllFields(s), (Fields{{1, "a"}, {245, "x"}, {650, "p"}, {650, ac + "d650" + ac}, {650, "r"}, {100, "z"},
                                  {500, tricky}}));
  EXPECT_EQ(TyxoGetRecordMfn(s, 0), 7);
  // An occurrence past the last is added at the end; occurrence 0 replaces nothing.
  ASSERT_EQ(TyxoReplaceField(s, 0, 100, 5, "z2"), 0);
  EXPECT_EQ(TyxoReplaceField(s, 0, 100, 0, "no"), tyxo::kBadArgument);
  EXPECT_EQ(TyxoCountOccurrences(s, 100), 2);
  // Occurrence 0 means all of them here, and the result is the number removed: 3, then 0 once none
  // is left. TyxoReplaceField refuses the same 0.
  EXPECT_EQ(TyxoDeleteField(s, 0, 650, 0), 3);
  EXPECT_EQ(TyxoDeleteField(s, 0, 650, 1), 0);
  EXPECT_EQ(TyxoAddField(s, 0, 0, "bad tag"), tyxo::kBadArgument);
  EXPECT_EQ(TyxoAddField(s, 0, 245, std::string("nul\0", 4)), tyxo::kBadArgument);
  EXPECT_EQ(TyxoMoveFieldToEnd(s, 0, 1, 1), 0);
  EXPECT_EQ(AllFields(s).back(), (std::pair<int, std::string>{1, "a"}));
  // Tag 1 has a single field, and unlike a deletion, moving an occurrence that is absent is an
  // error.
  EXPECT_EQ(TyxoMoveFieldToEnd(s, 0, 1, 2), tyxo::kBadArgument);
}

}  // namespace
