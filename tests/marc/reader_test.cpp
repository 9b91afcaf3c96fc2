#include <gtest/gtest.h>

#include "fuzz/reader_invariants.h"
#include "marc/iso2709_reader.h"
#include "marc_fixtures.h"

using marcfix::Iso;
using marcfix::kLeader;

namespace {

std::string Read(std::string_view record) {
  marcfix::ExactBuffer exact(record);
  return Iso2709ToFieldText(exact.View(), "3000");
}

// A record by hand: leader, directory text, 0x1E, data area.
std::string Raw(std::string_view directory, std::string_view data) {
  return std::string(kLeader) + std::string(directory) + '\x1E' + std::string(data);
}

}  // namespace

TEST(Iso2709Reader, FieldsFollowTheDirectoryWhateverTheDataOrder) {
  const std::string record =
      Iso(kLeader, {{"001", "ocm123"}, {"008", "850101s1985    xx"}, {"245", "10\x1F" "aTitle"}}, {2, 0, 1});
  EXPECT_EQ(Read(record), "<3000>" + record.substr(0, 24) + "</3000>" +
                              "<001>ocm123</001><008>850101s1985    xx</008><245>10^aTitle</245>");
}

TEST(Iso2709Reader, ContentReplacementsAndLeaderKeptAsIs) {
  std::string leader = kLeader;
  leader[5] = '<';
  leader[6] = '>';
  const std::string record = Iso(leader, {{"245", "1 \x1F" "a<Title> \x1F" "bsub"}, {"500", "  \x1F" "a5 > 3"}});
  const std::string out = Read(record);
  EXPECT_EQ(out.substr(0, 30), "<3000>" + record.substr(0, 24));
  EXPECT_EQ(record.substr(5, 2), "<>");
  EXPECT_EQ(out.substr(30), "</3000><245>1 ^a[Title] ^bsub</245><500>  ^a5 ] 3</500>");
}

TEST(Iso2709Reader, TagsGetTheSameBracketReplacement) {
  // A tag "<1>" must not open a group of its own.
  const std::string out = Read(Raw("<1>000400000" "0>0000300004", "abc\x1E" "de\x1E"));
  EXPECT_EQ(out.substr(37), "<[1]>abc</[1]><0]0>de</0]0>");
}

TEST(Iso2709Reader, DirectoryNumbersAndClamping) {
  // One directory entry over the data area "abcdefghij".
  struct Case {
    const char* entry;
    const char* content;
  } cases[] = {
      {"245000400000", "abc"},    // plain
      {"245000000000", ""},       // length 0
      {"245000100003", ""},       // length 1: only the terminator
      {"245 004 0002", "cde"},    // blanks before the digits
      {"245+004+0002", "cde"},    // a plus sign
      {"24500x400003", ""},       // reading stops at the x: length 0
      {"2450004  7xx", "hij"},    // start 7, then letters
      {"245000400-02", "abc"},    // a sign after digits ends the number: start 0
      {"245-00400001", ""},       // negative length
      {"245000499999", ""},       // start past the end of the text
      {"245099900005", "fghij"},  // a length running past the end ends there
  };
  for (const Case& c : cases) {
    const std::string record = Raw(c.entry, "abcdefghij");
    EXPECT_EQ(Read(record), "<3000>" + record.substr(0, 24) + "</3000><245>" + c.content + "</245>")
        << c.entry;
  }
  // A negative start reaches back before the data area (here into the directory and its
  // terminator), and never before the first character of the text.
  std::string record = Raw("2450004-0002", "abcdefghij");
  EXPECT_EQ(Read(record).substr(37), "<245>2\x1E" "a</245>");
  record = Raw("2450004-9999", "abcdefghij");
  EXPECT_EQ(Read(record).substr(37), "<245>" + record.substr(0, 3) + "</245>");
}

TEST(Iso2709Reader, ShortFinalEntryIsStillRead) {
  EXPECT_EQ(Read(Raw("001000400000245000", "abc" "\x1E" "de")).substr(37), "<001>abc</001><245></245>");
  EXPECT_EQ(Read(Raw("0010004000002450003000", "abc" "\x1E" "de")).substr(37), "<001>abc</001><245>ab</245>");
  EXPECT_EQ(Read(Raw("00100040000024", "abc")).substr(37), "<001>abc</001><24></24>");
}

TEST(Iso2709Reader, WithoutADirectoryOnlyTheLeaderComesOut) {
  const std::string leaderOnly = "<3000>" + std::string(kLeader) + "</3000>";
  EXPECT_EQ(Read(std::string(kLeader) + "0010004000000000abc"), leaderOnly);  // no 0x1E at all
  std::string inLeader = Iso(kLeader, {{"001", "abc"}});
  inLeader[10] = '\x1E';  // the first 0x1E is inside the leader
  EXPECT_EQ(Read(inLeader), "<3000>" + inLeader.substr(0, 24) + "</3000>");
  EXPECT_EQ(Read(""), "<3000></3000>");
  EXPECT_EQ(Read("00120nam"), "<3000>00120nam</3000>");
  EXPECT_EQ(Iso2709ToFieldText(Iso(kLeader, {{"001", "x"}}), "LDR").substr(0, 5), "<LDR>");
}

TEST(Iso2709Reader, OverlappingEntriesCannotInflateTheOutput) {
  // 2000 entries that all point at the same 9000-byte field.
  std::string directory;
  for (int i = 0; i < 2000; ++i) directory += "500900100000";
  const std::string record = Raw(directory, std::string(9000, 'x') + '\x1E');
  const std::string out = Read(record);
  EXPECT_EQ(marcfuzz::CheckReaderOutput(record, out), "");
  EXPECT_LE(out.size(), 2 * record.size() + 64);
  // The first fields come out whole; the budget runs out further on.
  EXPECT_EQ(out.substr(37, 9011), "<500>" + std::string(9000, 'x') + "</500>");
  EXPECT_NE(out.find("<500></500>"), std::string::npos);
}

TEST(Iso2709Reader, WellFormedRecordsAreNeverCut) {
  std::vector<marcfix::IsoField> fields;
  for (int i = 0; i < 80; ++i) fields.push_back({"500", "  \x1F" "a" + std::string(1000, static_cast<char>('a' + i % 26))});
  const std::string record = Iso(kLeader, fields);
  const std::string out = Read(record);
  std::size_t groups = 0;
  for (std::size_t at = out.find("<500>  ^a"); at != std::string::npos; at = out.find("<500>  ^a", at + 1)) {
    EXPECT_EQ(out.compare(at + 9 + 1000, 6, "</500>"), 0);
    ++groups;
  }
  EXPECT_EQ(groups, 80u);
}

TEST(Iso2709Reader, SurvivesEveryTruncation) {
  const std::vector<marcfix::IsoField> fields = {{"001", "ocm0001"},
                                                 {"008", "850101s1985    nyu"},
                                                 {"100", "1 \x1F" "aAuthor, A."},
                                                 {"245", "10\x1F" "aA title <with> brackets /\x1F" "cA."},
                                                 {"650", " 0\x1F" "aSubject\x1F" "xSub."}};
  const std::string record = Iso(kLeader, fields, {3, 1, 4, 0, 2});
  const std::size_t directoryEnd = record.find('\x1E');
  const std::size_t dataStart = directoryEnd + 1;
  for (std::size_t n = 0; n <= record.size(); ++n) {
    const std::string prefix = record.substr(0, n);
    const std::string out = Read(prefix);
    ASSERT_EQ(marcfuzz::CheckReaderOutput(prefix, out), "") << "length " << n;
    std::string expected = "<3000>" + prefix.substr(0, 24) + "</3000>";
    if (n > directoryEnd) {
      // Every field, its content cut where the text ends.
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = dataStart + std::stoul(record.substr(24 + 12 * i + 7, 5));
        std::string content = at < n ? record.substr(at, std::min(fields[i].data.size(), n - at)) : "";
        for (char& c : content) c = c == '\x1F' ? '^' : c == '<' ? '[' : c == '>' ? ']' : c;
        expected += "<" + fields[i].tag + ">" + content + "</" + fields[i].tag + ">";
      }
    }
    EXPECT_EQ(out, expected) << "length " << n;
  }
}
