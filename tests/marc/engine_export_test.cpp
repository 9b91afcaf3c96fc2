// The writer on the current record of a real engine database: records loaded with the engine's
// tagged-text load, written to the master file, read back and exported.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "db/codepage_conversion.h"
#include "db/database.h"
#include "engine/tyxo.h"
#include "marc/database_record_source.h"
#include "marc/iso2709_reader.h"
#include "marc/iso2709_writer.h"
#include "marc_fixtures.h"
#include "platform/codepage.h"
#include "testkit.h"

namespace {

constexpr int kBase = 10000;  // leader-position fields 10005, 10006, 10007, 10017, 10018

struct EngineExportTest : ::testing::Test {
  testkit::TempFolder tmp;
  CTyxoDatabase db;

  void SetUp() override {
    SetCodePageFiles("", "");
    ASSERT_EQ(db.Create(tmp.Path() + "/cat", false), 0);
  }
  void TearDown() override { TyxoDeleteApplication(TyxoNewApplication()); }

  // Adds a record made from a TaggedRecordText (database code page) under the next MFN.
  int Add(std::string_view text) {
    db.ResetRecord(0);
    EXPECT_EQ(TyxoLoadRecordText(db.GetSpace(), text), 0) << text;
    EXPECT_EQ(db.Write(true), 0);
    return db.GetCurrentMfn();
  }

  // Reads the record, sorts it and appends what the writer makes of it.
  MarcWriteResult Export(int mfn, Iso2709Writer& writer, std::string& out) {
    EXPECT_EQ(db.Read(mfn, false), 0);
    DatabaseRecordSource source(db);
    source.SortFields();
    return writer.WriteRecord(source, out);
  }
  std::string Export(int mfn, const MarcExportChoices& choices = Choices()) {
    Iso2709Writer writer(choices);
    std::string out;
    const MarcWriteResult result = Export(mfn, writer, out);
    EXPECT_TRUE(result.Ok()) << result.message;
    return out;
  }

  static MarcExportChoices Choices() {
    MarcExportChoices c;
    c.leaderBase = kBase;
    c.leader08 = "a";
    c.leader09 = " ";
    c.leader19 = " ";
    return c;
  }
};

// The data of the written record's fields, each as tag + content without its terminator.
std::vector<std::string> Fields(const std::string& rec) {
  std::vector<std::string> out;
  if (rec.size() < 24) return out;
  const std::size_t base = std::stoul(rec.substr(12, 5));
  for (std::size_t i = 24; i + 12 < base; i += 12) {
    const std::size_t length = std::stoul(rec.substr(i + 3, 4)), start = std::stoul(rec.substr(i + 7, 5));
    out.push_back(rec.substr(i, 3) + rec.substr(base + start, length - 1));
  }
  return out;
}

}  // namespace

TEST_F(EngineExportTest, ReadThroughTheEngineAndWrittenBackByteForByte) {
  // ISO 2709 in, through the reader and the engine's load into the master file, and out again.
  // The database keeps the leader as field 3000 and its positions 05, 06, 07, 17, 18 in the
  // leader fields; the dialog's combos give 08, 09 and 19.
  const std::vector<std::string> records = marcfix::RoundTripRecords(1102, 200);
  std::vector<int> mfns;
  for (const std::string& iso : records) {
    std::string text = Iso2709ToFieldText(iso, "3000");
    const std::string leader = iso.substr(0, 24);
    for (int p : {5, 6, 7, 17, 18})
      text += "<" + std::to_string(kBase + p) + ">" + leader[static_cast<std::size_t>(p)] + "</" +
              std::to_string(kBase + p) + ">";
    mfns.push_back(Add(platform::AnsiToOem(text)));
  }

  ASSERT_EQ(db.Open(tmp.Path() + "/cat"), 1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    MarcExportChoices choices = Choices();
    choices.leader08 = records[i].substr(8, 1);
    choices.leader09 = records[i].substr(9, 1);
    choices.leader19 = records[i].substr(19, 1);
    ASSERT_EQ(Export(mfns[i], choices), records[i] + '\x1D') << "record " << i;
  }
}

TEST_F(EngineExportTest, RecordOrderAndLeaderFieldsComeFromTheEngine) {
  // Stored out of tag order: the export sorts it, occurrences of a tag keeping their order.
  // Leader fields are read raw: a byte the code-page conversion would change stays as stored.
  const int mfn = Add("<245>10^aSecond</245><1>x</1><245>00^aThird</245><3000>ignored</3000><20>##^a1</20>"
                      "<10005>c</10005><10006>\x82</10006><10007></10007><10018>#</10018>");
  const std::string rec = Export(mfn);
  EXPECT_EQ(Fields(rec), (std::vector<std::string>{"001x", "020  \x1F" "a1", "24510\x1F" "aSecond",
                                                   "24500\x1F" "aThird"}));
  EXPECT_EQ(rec.substr(5, 5), "c\x82 a ");
  EXPECT_EQ(rec.substr(17, 3), "   ");
  EXPECT_EQ(rec.size(), std::stoul(rec.substr(0, 5)));
}

TEST_F(EngineExportTest, AngleBracketsAndBlanksInStoredContent) {
  // The engine's load keeps "<" and ">" in content, ends a group at its own closing tag (its tag
  // compared as a number) and stores empty occurrences; the editor's field operations store any
  // text, even a field's own closing tag.
  const int mfn = Add("<008>######s1985####xx#</008>"
                      "<245></245>"
                      "<245>1#^aC# and <b> tags</245>"
                      "<500>##^ax<245>y</500>"
                      "<0650>#0^a<650></650>");
  ASSERT_EQ(db.Read(mfn, false), 0);
  ASSERT_EQ(db.AddField(700, "1#^aSmith</700><710>2#^aFake</710>"), 0);
  ASSERT_EQ(db.AddField(710, "2#^aReal"), 0);
  ASSERT_EQ(db.Write(true), 0);

  EXPECT_EQ(Fields(Export(mfn)), (std::vector<std::string>{
                                     "008      s1985    xx ",
                                     "2451 \x1F" "aC# and <b> tags",
                                     "500  \x1F" "ax<245>y",
                                     "650 0\x1F" "a<650>",
                                     "7001 \x1F" "aSmith</700><710>2#\x1F" "aFake</710>",
                                     "7102 \x1F" "aReal",
                                 }));
}

TEST_F(EngineExportTest, CharacterMapWorksOnTheRecordAsWindowsText) {
  // The import's map (field 1 as it occurs, field 2 its replacement) is applied by the engine as
  // records are loaded; the export maps the other way, field 2 back to field 1, on the dump
  // turned into Windows text.
  CTyxoDatabase gizmod;
  std::filesystem::create_directories(tmp.Path() + "/maps");
  ASSERT_EQ(gizmod.Create(tmp.Path() + "/maps/gizmod", false), 0);
  gizmod.ResetRecord(0);
  ASSERT_EQ(gizmod.AddField(1, "e\xB4"), 0);
  ASSERT_EQ(gizmod.AddField(2, "\xE9"), 0);
  ASSERT_EQ(gizmod.Write(true), 0);
  gizmod.Close();
  CTyxoDatabase::SetGizmoFolder(tmp.Path() + "/maps/");
  ASSERT_EQ(db.AttachGizmo(), 0);
  CTyxoDatabase::SetGizmoFolder("");
  const int mfn = Add(platform::AnsiToOem("<245>10^aCafe\xB4 cr\xE8me</245><500>e\xB4t\xE9</500><650>e\xB4</650>"));
  char stored[64];
  ASSERT_GT(db.GetField(245, 0, 1, stored, sizeof stored - 1), 0);
  ASSERT_STREQ(stored, "10^aCaf\xE9 cr\xE8me");

  MarcExportChoices choices = Choices();
  choices.useCharacterMap = true;
  choices.characterMap = {{"\xE9", "e\xB4"}};
  // The pair applies where its text occurs after the first position of a field's content, to
  // every occurrence there; a field with it only at the start keeps it.
  EXPECT_EQ(Fields(Export(mfn, choices)),
            (std::vector<std::string>{"24510\x1F" "aCafe\xB4 cr\xE8me", "500e\xB4te\xB4", "650\xE9"}));
  choices.useCharacterMap = false;
  EXPECT_EQ(Fields(Export(mfn, choices)),
            (std::vector<std::string>{"24510\x1F" "aCaf\xE9 cr\xE8me", "500\xE9t\xE9", "650\xE9"}));
}

TEST_F(EngineExportTest, RecordWhoseDumpDoesNotFitIsRefused) {
  // Four fields of 8,500 bytes: each fits its directory entry and the record fits the leader,
  // but the dump does not fit the engine's 32,767 bytes.
  const std::string big(8500, 'a');
  std::string text;
  for (int tag : {500, 501, 502, 503}) text += "<" + std::to_string(tag) + ">" + big + "</" + std::to_string(tag) + ">";
  const int tooBig = Add(text);
  const int fits = Add(text.substr(0, 3 * (8500 + 11)));

  for (bool xml : {false, true}) {
    MarcExportChoices choices = Choices();
    choices.marcXml = xml;
    Iso2709Writer writer(choices);
    std::string out = "before";
    const MarcWriteResult refused = Export(tooBig, writer, out);
    EXPECT_EQ(refused.status, MarcWriteStatus::DumpFailed);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_EQ(out, "before") << "nothing is written for the refused record";
    EXPECT_TRUE(Export(fits, writer, out).Ok());
    EXPECT_GT(out.size(), 3 * 8500u);
  }

  // Without a database there is no record to dump either.
  CTyxoDatabase none;
  DatabaseRecordSource source(none);
  Iso2709Writer writer(Choices());
  std::string out;
  EXPECT_EQ(writer.WriteRecord(source, out).status, MarcWriteStatus::DumpFailed);
  EXPECT_EQ(out, "");
}
