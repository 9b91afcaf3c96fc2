/*
 * Checks the MARCXML form of the export, from the collection's frame down to single bytes. Most
 * tests build a record in memory, send it through TaggedRecordSource and Iso2709Writer with the
 * XML choice set, and search the text that comes out. The frame, the prefixing of element names
 * and the converter are also called directly, without the writer. Record content uses "^" before a
 * subfield code and is held in the database's OEM code page, while the output is UTF-8, so both
 * length limits and characters are tested across that change.
 */
#include <gtest/gtest.h>

#include "marc/iso2709_writer.h"
#include "marc/marcxml.h"
#include "marc/tagged_record_source.h"
#include "marc_fixtures.h"
#include "platform/codepage.h"

using marcfix::Rec;

namespace {

// With a base of 10000, fields 10005, 10006 and 10007 supply leader positions 5, 6 and 7.
// Positions 8, 9 and 19 come from the three strings set here.
MarcExportChoices XmlChoices() {
  MarcExportChoices c;
  c.leaderBase = 10000;
  c.leader08 = " ";
  c.leader09 = "a";
  c.leader19 = " ";
  c.marcXml = true;
  return c;
}

// The form follows `c.marcXml`, so a caller that turns it off gets ISO 2709 in spite of the name.
// The text goes to the caller's `out`, which this helper does not empty.
MarcWriteResult WriteXml(const tyxo::Record& record, std::string& out, MarcExportChoices c = XmlChoices()) {
  TaggedRecordSource source(record);
  Iso2709Writer writer(c);
  return writer.WriteRecord(source, out);
}

}  // namespace

// The exact sizes pin the line ends as well: the declaration is 38 characters plus a newline, 39
// in all, whereas the end tag has no newline.
TEST(MarcXml, CollectionFrame) {
  EXPECT_EQ(MarcXmlCollection::Declaration(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  EXPECT_EQ(MarcXmlCollection::Declaration().size(), 39u);
  const std::string_view start = MarcXmlCollection::StartTag();
  EXPECT_EQ(start.size(), 227u);
  EXPECT_EQ(start.substr(0, 17), "<marc:collection ");
  EXPECT_NE(start.find(" xmlns:marc=\"http://www.loc.gov/MARC21/slim\""), std::string_view::npos);
  EXPECT_NE(start.find(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string_view::npos);
  EXPECT_NE(start.find(" xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim "
                       "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\n"),
            std::string_view::npos);
  EXPECT_EQ(MarcXmlCollection::EndTag(), "</marc:collection>");
}

TEST(MarcXml, RecordElementsArePrefixedAndTextIsKept) {
  std::string out;
  ASSERT_TRUE(WriteXml(Rec({{1, "rec001"},
                            {245, "10^aThe record of <records> & \"record\"^crecorder."},
                            {10005, "n"}, {10006, "a"}, {10007, "m"}}),
                       out).Ok());
  EXPECT_EQ(out.substr(0, 14), "<marc:record>\n");
  EXPECT_NE(out.find("<marc:leader>"), std::string::npos);
  // Positions 5 to 7 are "nam" from the fields, position 8 is the blank and position 9 the "a" of
  // the choices, followed by the "22" of the leader.
  EXPECT_NE(out.find("nam a22"), std::string::npos);
  EXPECT_NE(out.find("<marc:controlfield tag=\"001\">rec001</marc:controlfield>"), std::string::npos);
  EXPECT_NE(out.find("<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"), std::string::npos);
  EXPECT_NE(out.find("<marc:subfield code=\"a\">The record of &lt;records&gt; &amp; &quot;record&quot;</marc:subfield>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<marc:subfield code=\"c\">recorder.</marc:subfield>"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 15), "</marc:record>\n");
  // The namespace is declared once on the collection's start tag, so a record must not repeat it.
  // The next two searches look for unprefixed names; "<marc:record" does not match "<record", and
  // the title's own "<records>" is escaped by then.
  EXPECT_EQ(out.find("xmlns"), std::string::npos);
  EXPECT_EQ(out.find("<record"), std::string::npos);
  EXPECT_EQ(out.find("</datafield"), std::string::npos);
}

// A name is prefixed only when it matches as a whole and stands in a tag. The comment, the words
// in the subfield's text and the longer name "records" stay as they are, while the record's own
// xmlns attribute is dropped.
TEST(MarcXml, PrefixingTouchesOnlyMarkup) {
  EXPECT_EQ(PrefixMarcXmlRecord("<record xmlns=\"http://www.loc.gov/MARC21/slim\">\n"
                                "<!-- leader fixed -->\n  <leader>x</leader>\n"
                                "  <datafield tag=\"500\" ind1=\" \" ind2=\" \">\n"
                                "    <subfield code=\"a\">record leader subfield</subfield>\n"
                                "  </datafield>\n  <records/>\n</record>\n"),
            "<marc:record>\n<!-- leader fixed -->\n  <marc:leader>x</marc:leader>\n"
            "  <marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">\n"
            "    <marc:subfield code=\"a\">record leader subfield</marc:subfield>\n"
            "  </marc:datafield>\n  <records/>\n</marc:record>\n");
}

TEST(MarcXml, WindowsTextBecomesUtf8) {
  // Euro sign, curly quotes, en dash and e acute of Windows-1252, held in the OEM code page.
  std::string out;
  ASSERT_TRUE(WriteXml(Rec({{245, platform::AnsiToOem("10^a\x80 5 \x93quoted\x94 \x96 caf\xE9")}}), out).Ok());
  // The "<" that ends the pattern makes sure that the accented letter is the last character of the
  // subfield, with nothing added behind it.
  EXPECT_NE(out.find("<marc:subfield code=\"a\">\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 caf\xC3\xA9<"),
            std::string::npos)
      << out;
}

// The three custom separators also occur in the field's text. They must come through as plain
// characters, and the subfields must still split at "^a" and "^b".
TEST(MarcXml, YazGetsTheStandardSeparatorsWhateverTheSettings) {
  MarcExportChoices c = XmlChoices();
  c.separators = {'$', '|', '#'};
  std::string out;
  ASSERT_TRUE(WriteXml(Rec({{245, "10^aTitle $5^bRest | #"}}), out, c).Ok());
  EXPECT_NE(out.find("<marc:subfield code=\"a\">Title $5</marc:subfield>"), std::string::npos) << out;
  EXPECT_NE(out.find("<marc:subfield code=\"b\">Rest | #</marc:subfield>"), std::string::npos) << out;
}

// An ISO 2709 directory entry has four digits for the length, so a field can take 9999 bytes at
// most. Indicators, subfield mark, code and terminator add 5: 6005 bytes fit, 12005 do not. A
// refused record must leave `out` empty.
TEST(MarcXml, LengthsAreCheckedInUtf8) {
  // 6000 e-acutes fit ISO 2709 in Windows-1252 but take 12000 bytes in UTF-8.
  const tyxo::Record record = Rec({{500, platform::AnsiToOem("  ^a" + std::string(6000, '\xE9'))}});
  std::string out;
  MarcExportChoices iso = XmlChoices();
  iso.marcXml = false;
  EXPECT_TRUE(WriteXml(record, out, iso).Ok());
  out.clear();
  const MarcWriteResult r = WriteXml(record, out);
  EXPECT_EQ(r.status, MarcWriteStatus::FieldTooLong);
  EXPECT_NE(r.message.find("UTF-8"), std::string::npos);
  EXPECT_TRUE(out.empty());
}

// One converter is used for all the calls, so the last conversion shows that the refusals before
// it leave nothing behind that spoils a good record.
TEST(MarcXml, ConverterRefusesWhatYazCannotDecodeAndGoesOn) {
  MarcXmlConverter converter;
  EXPECT_FALSE(converter.Convert("not a MARC record at all").has_value());
  EXPECT_FALSE(converter.Convert("").has_value());
  // A leader that claims 6 digits of record length.
  EXPECT_FALSE(converter.Convert("1000000am a2200025 a 4500\x1E\x1D").has_value());
  const std::string good = marcfix::Iso(marcfix::kLeader, {{"001", "x1"}}, {}, true);
  const std::optional<std::string> xml = converter.Convert(good);
  ASSERT_TRUE(xml.has_value());
  EXPECT_NE(xml->find("<marc:controlfield tag=\"001\">x1</marc:controlfield>"), std::string::npos);
}

TEST(MarcXml, EveryByteIsWrittenAsTheCharacterMapPathWritesIt) {
  // Content built straight into UTF-8 must give what converting the finished Windows text gives
  // (the path a character map takes, here with a pair that never matches).
  std::string all;
  // The loop variable is an int because a char could not reach 256. Zero is left out along with
  // the three bytes that ISO 2709 uses as separators, which leaves 252 bytes.
  for (int b = 1; b < 256; ++b)
    if (b != 0x1D && b != 0x1E && b != 0x1F) all += static_cast<char>(b);
  // The first 40 bytes run from 0x01 to 0x1C and from 0x20 to 0x2B, so the control field gets
  // control characters and "&" but no "<" or "^". The data fields get the full set.
  const auto record = Rec({{1, "#" + all.substr(0, 40)}, {245, "#^" + all}, {500, "1#^a" + all}, {10005, "n"}});
  std::string direct, mapped;
  ASSERT_TRUE(WriteXml(record, direct).Ok());
  MarcExportChoices c = XmlChoices();
  c.useCharacterMap = true;
  // Byte 0x01 occurs just once in a row in the content, so three of them cannot match. The map
  // changes no text and merely selects the other path.
  c.characterMap = {{"\x01\x01\x01 never", "x"}};
  ASSERT_TRUE(WriteXml(record, mapped, c).Ok());
  EXPECT_EQ(direct, mapped);
  EXPECT_NE(direct.find("\xE2\x82\xAC"), std::string::npos) << "0x80 is the euro sign";
}

// With 5 bytes of overhead, 9000 letters make 9005 bytes in Windows text and 18005 in UTF-8,
// against a limit of 9999. At 10000 the first form already fails, so the message must not blame
// UTF-8. `out` is shared by both calls and has to be empty after them.
TEST(MarcXml, AFieldTooLongIsRefusedWithTheReasonOfItsOwnForm) {
  // 9,000 bytes in Windows text fit; in UTF-8 they do not.
  std::string out;
  auto r = WriteXml(Rec({{245, "10^a" + std::string(9000, '\xE9')}}), out);
  EXPECT_EQ(r.status, MarcWriteStatus::FieldTooLong);
  EXPECT_NE(r.message.find("in UTF-8"), std::string::npos) << r.message;
  // 10,000 bytes do not fit either way: the reason is the ISO 2709 form's.
  r = WriteXml(Rec({{245, "10^a" + std::string(10000, '\xE9')}}), out);
  EXPECT_EQ(r.status, MarcWriteStatus::FieldTooLong);
  EXPECT_EQ(r.message.find("in UTF-8"), std::string::npos) << r.message;
  EXPECT_TRUE(out.empty());
}
