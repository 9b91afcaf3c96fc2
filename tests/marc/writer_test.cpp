#include <gtest/gtest.h>

#include "marc/iso2709_writer.h"
#include "marc/tagged_record_source.h"
#include "marc_fixtures.h"
#include "platform/codepage.h"

using marcfix::Rec;

namespace {

constexpr int kBase = 10000;  // leader-position fields 10005, 10006, 10007, 10017, 10018

MarcExportChoices Choices() {
  MarcExportChoices c;
  c.leaderBase = kBase;
  c.leader08 = "# - No specified type";
  c.leader09 = "a - UCS/Unicode";
  c.leader19 = "c - Incomplete";
  return c;
}

struct Written {
  MarcWriteResult result;
  std::string bytes;
};

Written Write(const tyxo::Record& record, const MarcExportChoices& choices = Choices()) {
  TaggedRecordSource source(record);
  Iso2709Writer writer(choices);
  Written w;
  w.result = writer.WriteRecord(source, w.bytes);
  return w;
}

// The directory entries of a written record as (tag, length, start) texts.
std::vector<std::string> Entries(const std::string& rec) {
  std::vector<std::string> out;
  const std::size_t end = rec.find('\x1E');
  for (std::size_t i = 24; i + 12 <= end; i += 12) out.push_back(rec.substr(i, 12));
  return out;
}

std::string FieldData(const std::string& rec, std::size_t entry) {
  const std::string e = Entries(rec).at(entry);
  const std::size_t base = std::stoul(rec.substr(12, 5));
  return rec.substr(base + std::stoul(e.substr(7, 5)), std::stoul(e.substr(3, 4)));
}

}  // namespace

TEST(Iso2709Writer, PseudoFieldsAndEmptyOccurrencesAreLeftOut) {
  const Written w = Write(Rec({{1, "ocm1"},
                               {8, "850101s1985"},
                               {245, "10^aFirst"},
                               {245, "00^aSecond"},
                               {3000, "00000nam a2200000 a 4500"},
                               {3001, "1"}}));
  ASSERT_TRUE(w.result.Ok()) << w.result.message;
  EXPECT_EQ(Entries(w.bytes), (std::vector<std::string>{"001000500000", "008001200005", "245001000017",
                                                        "245001100027"}));
  EXPECT_EQ(FieldData(w.bytes, 2), "10\x1F" "aFirst\x1E");
  EXPECT_EQ(FieldData(w.bytes, 3), "00\x1F" "aSecond\x1E");

  // An empty occurrence is skipped without taking the next one's content.
  const Written e = Write(Rec({{245, ""}, {245, "10^aKept"}, {500, "  ^aNote"}}));
  ASSERT_TRUE(e.result.Ok());
  EXPECT_EQ(Entries(e.bytes), (std::vector<std::string>{"245000900000", "500000900009"}));
  EXPECT_EQ(FieldData(e.bytes, 0), "10\x1F" "aKept\x1E");
}

TEST(Iso2709Writer, EachGroupIsTakenWhole) {
  // Content may hold "<": a group ends at its own closing tag, and a tag inside another field's
  // content is not a group of its own.
  const Written w = Write(Rec({{245, "10^aa<500>b"}, {500, "  ^ax"}, {30000, "<245>y"}, {650, "<650>"}}));
  ASSERT_TRUE(w.result.Ok());
  EXPECT_EQ(Entries(w.bytes).size(), 3u);
  EXPECT_EQ(FieldData(w.bytes, 0), "10\x1F" "aa<500>b\x1E");
  EXPECT_EQ(FieldData(w.bytes, 1), "  \x1F" "ax\x1E");
  EXPECT_EQ(FieldData(w.bytes, 2), "<650>\x1E");
}

TEST(Iso2709Writer, LayoutAgreesWithItsLengths) {
  const Written w = Write(Rec({{1, "x"}, {245, "10^aTitle^cBy someone."}, {650, " 0^aTopic"}}));
  ASSERT_TRUE(w.result.Ok());
  const std::string& r = w.bytes;
  const std::size_t directory = 3 * 12;
  const std::size_t data = 2 + 23 + 10;
  ASSERT_EQ(r.size(), 24 + directory + 1 + data + 1);
  EXPECT_EQ(r.substr(0, 5), "000" + std::to_string(r.size()));
  EXPECT_EQ(r.substr(12, 5), "000" + std::to_string(24 + directory + 1));
  EXPECT_EQ(r.substr(10, 2), "22");
  EXPECT_EQ(r.substr(20, 4), "4500");
  EXPECT_EQ(r[24 + directory], '\x1E');
  EXPECT_EQ(r.back(), '\x1D');
}

TEST(Iso2709Writer, ContentConversion) {
  Iso2709Writer writer(Choices());
  struct Case {
    int tag;
    const char* content;
    const char* written;
  } cases[] = {
      {245, "1#^aTitle", "1 \x1F" "aTitle\x1E"},                       // "#" indicator is a blank
      {245, "##^aC# programming", "  \x1F" "aC# programming\x1E"},       // "#" in the text stays
      {8, "######s1985####xx#", "      s1985    xx \x1E"},                // control fields: every "#"
      {1, "ocm#1^x", "ocm 1\x1F" "x\x1E"},
      {500, "#", " \x1E"},
      {500, "", "\x1E"},
  };
  for (const Case& c : cases) EXPECT_EQ(writer.ConvertFieldContent(c.content, false, c.tag), c.written) << c.content;

  MarcExportChoices dollar = Choices();
  dollar.separators = {'$', '\n', '\r'};
  const Written w = Write(Rec({{245, "1#^aTitle"}}), dollar);
  ASSERT_TRUE(w.result.Ok());
  EXPECT_EQ(w.bytes.substr(24), "245001000000\n1 $aTitle\n\r");
}

TEST(Iso2709Writer, LeaderFromFieldsAndCombos) {
  // Positions 5, 6, 7, 17, 18 from the leader fields, 8, 9, 19 from the combos.
  const Written w = Write(Rec({{1, "x"}, {10005, "c"}, {10006, "am"}, {10007, "#"}, {10017, ""}, {10018, "a"}}));
  ASSERT_TRUE(w.result.Ok());
  EXPECT_EQ(w.bytes.substr(5, 5), "ca  a");   // "am" gives only "a"; "#" is a blank
  EXPECT_EQ(w.bytes.substr(17, 7), " ac4500");  // an empty field is a blank
  EXPECT_EQ(w.bytes.size(), std::stoul(w.bytes.substr(0, 5)));

  // Absent fields, or the base 9999 whatever fields exist: blanks.
  const Written absent = Write(Rec({{1, "x"}}));
  EXPECT_EQ(absent.bytes.substr(5, 5), "    a");
  EXPECT_EQ(absent.bytes.substr(17, 3), "  c");
  MarcExportChoices none = Choices();
  none.leaderBase = 9999;
  none.leader08 = "a";
  none.leader09 = "";
  const Written noBase = Write(Rec({{1, "x"}, {10004, "n"}, {10005, "n"}, {10006, "a"}}), none);
  EXPECT_EQ(noBase.bytes.substr(5, 5), "   a ");
}

TEST(Iso2709Writer, CharacterMap) {
  MarcExportChoices c = Choices();
  c.useCharacterMap = true;
  c.characterMap = {{"e\xB4", "\xE9"}, {"\xE9", "E"}, {"x", "y"}, {"", "never"}};
  Iso2709Writer writer(c);
  // The test is made on the content as read: the second pair does not see the first's output.
  EXPECT_EQ(writer.ConvertFieldContent("10^aCafe\xB4", true, 245), "10\x1F" "aCaf\xE9\x1E");
  // A from-text found only at the first position does not apply; found later, it applies
  // everywhere in the content.
  EXPECT_EQ(writer.ConvertFieldContent("xab", true, 500), "xab\x1E");
  EXPECT_EQ(writer.ConvertFieldContent("xabx", true, 500), "yaby\x1E");
  EXPECT_EQ(writer.ConvertFieldContent("10^aCafe\xB4", false, 245), "10\x1F" "aCafe\xB4\x1E");

  TaggedRecordSource source(Rec({{245, platform::AnsiToOem("10^aCafe\xB4")}}));
  std::string out;
  ASSERT_TRUE(writer.WriteRecord(source, out).Ok());
  EXPECT_NE(out.find("aCaf\xE9\x1E"), std::string::npos);
}

TEST(Iso2709Writer, DumpIsTurnedIntoWindowsText) {
  // The database holds the OEM code page; the file gets Windows-1252.
  const std::string windows = "10^aM\xFCller, \xC9mile \x80 5";
  const Written w = Write(Rec({{100, platform::AnsiToOem(windows)}}));
  ASSERT_TRUE(w.result.Ok());
  EXPECT_EQ(FieldData(w.bytes, 0), "10\x1F" "aM\xFCller, \xC9mile \x80 5\x1E");
}

TEST(Iso2709Writer, RefusedRecordsAppendNothing) {
  struct Case {
    const char* what;
    tyxo::Record record;
    std::size_t dumpCapacity;
    MarcWriteStatus status;
  } cases[] = {
      {"dump fails", Rec({{245, std::string(200, 'a')}}), 100, MarcWriteStatus::DumpFailed},
      {"field of 10000", Rec({{500, std::string(9999, 'a')}}), 100000, MarcWriteStatus::FieldTooLong},
      {"record of 100000", Rec(std::vector<std::pair<int, std::string>>(12, {500, std::string(9000, 'a')})),
       200000, MarcWriteStatus::RecordTooLong},
  };
  for (const Case& c : cases) {
    for (bool xml : {false, true}) {
      MarcExportChoices choices = Choices();
      choices.marcXml = xml;
      TaggedRecordSource source(c.record, c.dumpCapacity);
      Iso2709Writer writer(choices);
      std::string out = "before";
      const MarcWriteResult r = writer.WriteRecord(source, out);
      EXPECT_EQ(r.status, c.status) << c.what;
      EXPECT_FALSE(r.message.empty()) << c.what;
      EXPECT_TRUE(out == "before") << c.what;
    }
  }
  // The limits themselves still fit.
  EXPECT_TRUE(Write(Rec({{500, std::string(9998, 'a')}})).result.Ok());
  const Written longest = Write(Rec({{500, std::string(9998, 'a')}, {501, std::string(9998, 'a')},
                                     {502, std::string(9998, 'a')}}));
  EXPECT_TRUE(longest.result.Ok());
}

TEST(Iso2709Writer, DumpThatDoesNotLineUpWithTheDirectory) {
  // Groups out of directory order or missing: each entry takes the next group of its tag, and
  // an entry whose group is missing gets empty content.
  struct Mismatched final : MarcRecordSource {
    void SortFields() override {}
    std::optional<std::string> Dump() override {
      return "<500>  ^ax</500><245>10^aOne</245><245>10^aTwo</245>";
    }
    std::vector<MarcDirectoryEntry> Directory() override { return {{245, 8}, {245, 8}, {500, 5}, {650, 4}}; }
    int GetFieldRaw(int, int, std::string& text, int) override {
      text.clear();
      return 0;
    }
  } source;
  Iso2709Writer writer(Choices());
  std::string out;
  ASSERT_TRUE(writer.WriteRecord(source, out).Ok());
  EXPECT_EQ(Entries(out), (std::vector<std::string>{"245000800000", "245000800008", "500000600016",
                                                    "650000100022"}));
  EXPECT_EQ(FieldData(out, 1), "10\x1F" "aTwo\x1E");
  EXPECT_EQ(FieldData(out, 2), "  \x1F" "ax\x1E");
  EXPECT_EQ(FieldData(out, 3), "\x1E");
}
