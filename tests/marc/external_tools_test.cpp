// Our ISO 2709 and MARCXML output read back by other programs: yaz-marcdump and xmllint.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "marc/iso2709_writer.h"
#include "marc/marcxml.h"
#include "marc/tagged_record_source.h"
#include "marc_fixtures.h"
#include "platform/codepage.h"
#include "testkit.h"
#include "tool_run.h"

using marcfix::Rec;
using toolrun::RunTool;
using toolrun::ToolRun;
using toolrun::MaskLeaderLengthAndCoding;

namespace {

// Records of every shape the writer meets, held in the database code page.
std::vector<tyxo::Record> Records() {
  // The literals are written in CP1252 and converted at the end. A "#" in indicators and fixed
  // fields stands for a blank, while the one in "C#" is text and must survive.
  std::vector<tyxo::Record> records = {
      Rec({{1, "ocm0001"},
           {8, "850101s1985####nyu###########000#0#eng##"},
           {100, "1#^aM\xFCller, J\xFCrgen."},
           {245, "10^aC# programming :^bthe \x93record\x94 way /^cby J. M\xFCller & co. <ed.>"},
           {500, "##^aPrice \x80 12."},
           {500, "##^aSecond note."},
           {3000, "00000nam a2200000 a 4500"},
           {10005, "n"}, {10006, "a"}, {10007, "m"}, {10018, "a"}}),
      Rec({{1, "only-a-control-field"}}),
      Rec({{245, "00^aNo control fields"}, {650, " 0^aTopic^xSub^zPlace."}}),
  };
  // A new generator with a fixed seed on each call: Export() calls this once per format, and the
  // dumps can only be compared if both formats get the same random records.
  std::mt19937 rng(42);
  for (int i = 0; i < 40; ++i) {
    const marcfix::RandomRecord r = marcfix::MakeRandomRecord(rng);
    tyxo::Record rec;
    for (const auto& f : r.fields) {
      std::string data = f.data;
      // The random records carry the ISO 2709 subfield delimiter 0x1F; the tagged form marks
      // subfields with "^".
      for (char& c : data) c = c == '\x1F' ? '^' : c;
      rec.fields.push_back({std::stoi(f.tag), data});
    }
    records.push_back(rec);
  }
  // Done last, so that the fixed and the random records are converted alike and each exactly once.
  for (auto& r : records)
    for (auto& f : r.fields) f.data = platform::AnsiToOem(f.data);
  return records;
}

std::string Export(bool xml) {
  MarcExportChoices c;
  // Leader position n is field 10000 + n, so 10006 above supplies Leader/06.
  c.leaderBase = 10000;
  c.leader08 = " ";
  c.leader09 = xml ? "a" : " ";
  c.leader19 = " ";
  c.marcXml = xml;
  Iso2709Writer writer(c);
  std::string out;
  // The writer appends bare records; without the collection element around them, the file would
  // have several roots and not be well-formed XML.
  if (xml) out = std::string(MarcXmlCollection::Declaration()) + std::string(MarcXmlCollection::StartTag());
  for (const tyxo::Record& r : Records()) {
    TaggedRecordSource source(r);
    source.SortFields();
    // A record the writer refuses is reported here, instead of only showing up later as missing
    // lines in a dump.
    EXPECT_TRUE(writer.WriteRecord(source, out).Ok());
  }
  if (xml) out += MarcXmlCollection::EndTag();
  return out;
}

}  // namespace

TEST(MarcExternalReaders, YazReadsOurIso2709WithoutComplaint) {
  testkit::TempFolder tmp;
  tmp.Write("out.mrc", Export(false));
  // With -n the tool parses without printing records, so any output at all is a complaint.
  const ToolRun parse = RunTool(tmp, "yaz-marcdump -n out.mrc");
  EXPECT_EQ(parse.status, 0);
  EXPECT_EQ(parse.out + parse.err, "");
  const ToolRun dump = RunTool(tmp, "yaz-marcdump -f CP1252 -t UTF-8 out.mrc");
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.err, "");
  EXPECT_NE(dump.out.find("001 ocm0001\n"), std::string::npos) << dump.out.substr(0, 2000);
  EXPECT_NE(dump.out.find("008 850101s1985    nyu           000 0 eng  \n"), std::string::npos);
  EXPECT_NE(dump.out.find("100 1  $a M\xC3\xBCller, J\xC3\xBCrgen.\n"), std::string::npos);
  // The CP1252 quotes 0x93 and 0x94 must arrive as U+201C and U+201D, which shows that the way
  // through the database code page and back loses nothing.
  EXPECT_NE(dump.out.find("245 10 $a C# programming : $b the \xE2\x80\x9Crecord\xE2\x80\x9D way / $c by J. M\xC3\xBCller & co. <ed.>\n"),
            std::string::npos);
  // Two fields with the same tag keep their order through SortFields().
  EXPECT_NE(dump.out.find("500    $a Price \xE2\x82\xAC 12.\n500    $a Second note.\n"), std::string::npos);
  // yaz-marcdump reports a damaged record on a line of its own in parentheses.
  EXPECT_EQ(("\n" + dump.out).find("\n("), std::string::npos);
}

TEST(MarcExternalReaders, XmllintAndYazAcceptOurMarcXml) {
  testkit::TempFolder tmp;
  tmp.Write("out.mrc", Export(false));
  tmp.Write("out.xml", Export(true));
  // The first record contains "&" and "<ed.>", which would break the XML if they were not escaped.
  const ToolRun lint = RunTool(tmp, "xmllint --noout out.xml");
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.out + lint.err, "");

  // The same records, read from either file, give the same line dump.
  const ToolRun fromXml = RunTool(tmp, "yaz-marcdump -i marcxml out.xml");
  const ToolRun fromIso = RunTool(tmp, "yaz-marcdump -f CP1252 -t UTF-8 out.mrc");
  EXPECT_EQ(fromXml.status, 0);
  EXPECT_EQ(fromXml.err, "");
  ASSERT_EQ(fromIso.status, 0);
  // Compared first, because a missing or extra field is easier to recognise from line counts than
  // from an offset.
  EXPECT_EQ(std::count(fromXml.out.begin(), fromXml.out.end(), '\n'),
            std::count(fromIso.out.begin(), fromIso.out.end(), '\n'));
  const std::string iso = MaskLeaderLengthAndCoding(fromIso.out), xml = MaskLeaderLengthAndCoding(fromXml.out);
  // Shows what the mask covers: the five length digits and position 9 become "?", while "nam " at
  // 5 to 8 and the "22" after it stay comparable.
  EXPECT_NE(iso.find("?????nam ?22"), std::string::npos);
  EXPECT_TRUE(iso == xml) << "first difference at " << std::mismatch(iso.begin(), iso.end(), xml.begin(), xml.end()).first - iso.begin();
  EXPECT_NE(xml.find("$a C# programming : $b the \xE2\x80\x9Crecord\xE2\x80\x9D way"), std::string::npos);
}
