// The record viewer: the field list, the stored formats of FORMATS= and the record view's full
// record.
#include "editor/record_view_dlg.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalog_fixture.h"
#include "db/codepage_conversion.h"
#include "editor/sorted_combo.h"
#include "engine/tyxo.h"

namespace {

// Only texts 4 and 58 are checked later: 4 must appear on the close button and 58 in the window
// title.
void SetViewerMessages() {
  Messages().SetText(2, "Cancel");
  Messages().SetText(4, "Close");
  Messages().SetText(58, "Record");
}

// Reads the entries in the order the box shows them. The tests compare this with the session's
// OfferedFormats(), which keeps a different order.
std::vector<std::string> ComboItems(CRecordViewDlg& viewer) {
  auto* combo = viewer.Control<CSortedCombo>(CRecordViewDlg::kFormats);
  std::vector<std::string> items;
  for (int i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetLBText(i));
  return items;
}

// Picks a format as a user would. The activated signal is emitted by hand, and only after the
// selection is set, because its argument is read back from the box.
void Choose(CRecordViewDlg& viewer, const std::string& name) {
  auto* combo = viewer.Control<CSortedCombo>(CRecordViewDlg::kFormats);
  combo->SetCurSel(combo->FindStringExact(-1, name));
  emit combo->activated(combo->GetCurSel());
}

// Reads relative to QUORVEL_SOURCE_DIR, or to the current directory when that is unset. A file
// that does not open gives an empty string and no failure here, so it shows up only in the checks
// on the formatted text.
std::string SourceFile(const std::string& relative) {
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Tags are right-aligned to five columns, then come a colon and three spaces: "20" gets three
// leading spaces and "12345" none. The six-digit tag is not cut but pushes its own line one column
// out. The fields keep the order given, so 245 stays ahead of 20.
TEST(RecordViewer, ShowsOneLinePerFieldWithTheTagEndingInColumnFive) {
  testkit::TempFolder tmp;
  SetCodePageFiles("", "");
  SetViewerMessages();
  CRecordViewDlg viewer;
  viewer.SetRecord(CTyxoDatabase(),
                   {{"1", "00012"}, {"245", "10^aTitle"}, {"20", "##^a97800"}, {"3000", "00000nam"}, {"12345", "x"},
                    {"123456", "y"}, {"650", "#0^aCaf\x82"}},
                   false);
  viewer.InitDialog();
  EXPECT_EQ(viewer.ShownText(),
            "    1:   00012\r\n"
            "  245:   10^aTitle\r\n"
            "   20:   ##^a97800\r\n"
            " 3000:   00000nam\r\n"
            "12345:   x\r\n"
            "123456:   y\r\n"
            "  650:   #0^aCaf\xE9\r\n")
      << "the text is converted from the database code page once";
  auto* text = viewer.Control<QPlainTextEdit>(CRecordViewDlg::kText);
  EXPECT_TRUE(text->isReadOnly());
  // ShownText() ends its lines with CR LF, while QPlainTextEdit hands its lines back separated by
  // a bare newline, so the first piece carries no CR.
  EXPECT_EQ(text->toPlainText().split('\n').first(), QStringLiteral("    1:   00012"));
  EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Caf\u00e9")));
  EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_TRUE(viewer.Control(CRecordViewDlg::kFormats)->isHidden()) << "no formats offered";
  EXPECT_TRUE(viewer.Control(CRecordViewDlg::kHidden)->isHidden());
  EXPECT_EQ(viewer.Control<QPushButton>(CRecordViewDlg::kClose)->text(), QStringLiteral("Close"));
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Record"));
}

struct RecordViewerFormats : ::testing::Test {
  fixture::Catalog cat;
  testkit::ScriptedPrompts prompts;

  void SetUp() override { SetViewerMessages(); }
  // FORMATS is filled before the session opens, so that the session opens with the list under
  // test.
  CRecordSession& Open(std::vector<std::string> formats) {
    DbProfile().FORMATS = std::move(formats);
    return cat.OpenSession();
  }
};

// Unlike the viewer without formats above, where the box is hidden, an empty FORMATS still shows
// the box with its one entry.
TEST_F(RecordViewerFormats, AnEmptyListOffersTheFieldListAlone) {
  CRecordSession& session = Open({});
  CRecordViewDlg viewer;
  viewer.SetRecord(session.Database(), {{"1", "x"}}, true);
  viewer.SetFormatSource(&session);
  viewer.InitDialog();
  EXPECT_FALSE(viewer.Control(CRecordViewDlg::kFormats)->isHidden());
  EXPECT_EQ(ComboItems(viewer), std::vector<std::string>{"-All-"});
  EXPECT_EQ(viewer.Control<CSortedCombo>(CRecordViewDlg::kFormats)->WindowText(), "-All-");
  EXPECT_EQ(session.OfferedFormats(), std::vector<std::string>{"-All-"});
}

TEST_F(RecordViewerFormats, OpeningTwiceAddsAllOnce) {
  CRecordSession& session = Open({"zeta", "short"});
  // Both viewers share one session, so an entry left in its list by the first opening would appear
  // twice in the second.
  for (int opening = 0; opening < 2; ++opening) {
    CRecordViewDlg viewer;
    viewer.SetRecord(session.Database(), {{"1", "x"}}, true);
    viewer.SetFormatSource(&session);
    viewer.InitDialog();
    EXPECT_EQ(ComboItems(viewer), (std::vector<std::string>{"-All-", "short", "zeta"}));
  }
  // The session keeps the order of FORMATS behind "-All-"; only the box sorts, which puts "short"
  // before "zeta".
  EXPECT_EQ(session.OfferedFormats(), (std::vector<std::string>{"-All-", "zeta", "short"}));
}

TEST_F(RecordViewerFormats, AChosenFormatRunsOnTheRecordAndAMissingOneChangesNothing) {
  // Only short.pft is written; "zeta" is offered without a file behind it. On record 1 the format
  // joins ^a "Moby Dick :", the literal " / " and ^c "Herman Melville.", leaving ^b out.
  cat.tmp.Write("c/cat/biblio/quorvel/short.pft", "v245^a,' / 'v245^c");
  CRecordSession& session = Open({"zeta", "short"});
  ASSERT_EQ(session.CurrentMfn(), 1);
  const std::string dump = session.DumpRecord(32767);
  CRecordViewDlg viewer;
  viewer.SetRecord(session.Database(), CFieldList::Parse(dump), true);
  viewer.SetFormatSource(&session);
  viewer.InitDialog();
  const std::string fieldList = viewer.ShownText();
  EXPECT_NE(fieldList.find("  245:   10^aMoby Dick :^bor the whale /^cHerman Melville.\r\n"), std::string::npos);

  Choose(viewer, "short");
  EXPECT_EQ(viewer.ShownText(), "Moby Dick : / Herman Melville.");
  // The text of the format chosen before must stay; the viewer neither empties nor falls back to
  // the field list.
  Choose(viewer, "zeta");
  EXPECT_EQ(viewer.ShownText(), "Moby Dick : / Herman Melville.") << "zeta.pft does not exist";
  Choose(viewer, "-All-");
  EXPECT_EQ(viewer.ShownText(), fieldList);
}

// The record view's full record, on the demo catalogue with its two print formats.
TEST(RecordViewerFullRecord, ShowsEveryFieldOfADemoRecordAndEachStoredFormat) {
  fixture::Catalog cat{fixture::DemoSources{}};
  SetViewerMessages();
  // The format files must lie in the catalogue's quorvel folder under the names listed in FORMATS
  // before one is chosen.
  for (const char* name : {"card", "brief"})
    cat.tmp.Write(std::string("c/cat/demo/quorvel/") + name + ".pft", SourceFile(std::string("data/demo/") + name + ".pft"));
  DbProfile().FORMATS = {"card", "brief"};
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CTyxoDatabase& db = view->Session().Database();

  // Every field of the record, as the directory lists it.
  std::string expected;
  std::vector<TyxoDirectoryEntry> dir;
  TyxoReadDirectory(db.GetSpace(), 1, 1000, dir);
  // Guards against a comparison that would pass on an almost empty record.
  ASSERT_GT(dir.size(), 15u);
  for (int pos = 1; pos <= static_cast<int>(dir.size()); ++pos) {
    // A fresh zeroed buffer for each field, one byte larger than the length passed, keeps the text
    // terminated and free of remains from a longer field.
    std::vector<char> buffer(32768, '\0');
    db.GetFieldAt(0, pos, buffer.data(), 32767);
    // Field positions count from 1 but the vector from 0, hence pos - 1.
    std::string tag = std::to_string(dir[static_cast<std::size_t>(pos - 1)].tag);
    // The size test comes before the subtraction because the sizes are unsigned: a six-digit tag
    // would otherwise wrap to a huge padding.
    expected += std::string(tag.size() < 5 ? 5 - tag.size() : 0, ' ') + tag + ":   " + buffer.data() + "\r\n";
  }

  // The texts are collected here because the viewer is reachable only inside the handler, while
  // the checks run after the command returns.
  std::map<std::string, std::string> shown;
  prompts.ExpectDialog("CRecordViewDlg", [&](platform::ModalDialog& dialog) {
    auto& viewer = static_cast<CRecordViewDlg&>(dialog);
    viewer.InitDialog();
    shown["-All-"] = viewer.ShownText();
    EXPECT_EQ(ComboItems(viewer), (std::vector<std::string>{"-All-", "brief", "card"}));
    // "-All-" comes last, so that it is chosen while a format's text is showing and must bring the
    // whole field list back.
    for (const char* name : {"card", "brief", "-All-"}) {
      Choose(viewer, name);
      shown[std::string(name) + " chosen"] = viewer.ShownText();
    }
    return platform::IDOK;
  });
  view->OnViewFullRecord();
  EXPECT_TRUE(prompts.AllConsumed());

  EXPECT_EQ(shown["-All-"], expected);
  EXPECT_NE(shown["-All-"].find("  245:   13^aLa casa de las buganvillas :^bnovela /^cElena M\xE1rquez Ribera.\r\n"),
            std::string::npos);
  EXPECT_NE(shown["-All-"].find("    1:   QRV000001\r\n"), std::string::npos);
  EXPECT_EQ(shown["-All- chosen"], expected);
  const std::string& card = shown["card chosen"];
  const std::string& brief = shown["brief chosen"];
  // rfind with position 0 matches only at the start of the text, so this checks a prefix.
  EXPECT_EQ(card.rfind("MFN 000001", 0), 0u) << card;
  EXPECT_NE(card.find("M\xE1rquez Ribera, Elena, 1961-, author."), std::string::npos) << card;
  EXPECT_NE(card.find("  ISBN 9780000000019"), std::string::npos) << card;
  EXPECT_EQ(brief.rfind("000001  M\xE1rquez Ribera, Elena, La casa de las buganvillas : novela / - 2004.", 0), 0u) << brief;
  EXPECT_NE(card, brief);
  EXPECT_EQ(view->Session().OfferedFormats(), (std::vector<std::string>{"-All-", "card", "brief"}));
}

}  // namespace
