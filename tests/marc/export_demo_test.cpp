// End to end on the demo catalogue: the export dialog writes ISO 2709 and MARCXML, which
// yaz-marcdump reads record for record (the same records from either file, those of the
// catalogue in MFN order) and xmllint accepts; each is packed into an archive unzip finds sound.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "db/record_store.h"
#include "engine/status.h"
#include "export_fixture.h"
#include "marc/export_marc_dlg.h"
#include "tool_run.h"
#include "ui/text.h"

using toolrun::RunTool;

namespace {

// The 001 of every record of the catalogue an export takes, in MFN order.
std::vector<std::string> CatalogueControlNumbers(const std::string& catalogue) {
  std::vector<std::string> out;
  CRecordStore store;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one.
  EXPECT_GE(store.OpenMaster(catalogue), 0);
  for (int mfn = 1; mfn <= store.GetLastMfn(); ++mfn) {
    // A locked record still counts as read; any other code skips the MFN, so the list can be
    // shorter than GetLastMfn().
    const int rc = store.ReadRecord(mfn, 0);
    if (rc != tyxo::kOk && rc != tyxo::kLocked) continue;
    // Starts empty for each record so no earlier number carries over; the limit of 255 passed
    // below leaves a byte for the terminator.
    char buffer[256] = "";
    store.GetField(1, 0, 1, buffer, 255);
    out.emplace_back(buffer);
  }
  store.Close();
  return out;
}

// Counts the lines that begin with start. The search wants a newline before it, which the first
// line lacks, so that line is compared on its own: "001 a\n245 b\n001 c" with "001 " gives 1 found
// plus 1, that is 2.
std::size_t Lines(const std::string& text, const std::string& start) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find("\n" + start, at)) != std::string::npos; ++at) ++n;
  return n + (text.compare(0, start.size(), start) == 0);
}

}  // namespace

TEST(ExportDemoCatalogue, IsoAndMarcXmlReadRecordForRecordAndPacked) {
  fixture::Catalog cat{fixture::DemoSources{}};
  testkit::ScriptedPrompts prompts;
  exportfix::SetExportMessages();
  CRecordSession& session = cat.OpenSession();
  const std::vector<std::string> expected = CatalogueControlNumbers("C:\\cat\\demo\\DEMO");
  // An empty list would equal the numbers of an empty export and let the comparisons below pass
  // without proving anything.
  ASSERT_GT(expected.size(), 20u);

  CExportMarcDlg dlg;
  dlg.SetView(session);
  dlg.InitDialog();
  dlg.Control<QPushButton>(CExportMarcDlg::kStartExport)->click();
  EXPECT_EQ(ui::FromQt(dlg.Control<QLabel>(CExportMarcDlg::kResult)->text()),
            std::to_string(expected.size()) + " records exported");
  const std::string iso = cat.tmp.Read("c/cat/demo/DEMO.mrc");
  EXPECT_EQ(exportfix::ControlNumbers(iso), expected);
  // Tested before the second export, which packs into the same DEMO.zip.
  const toolrun::ToolRun isoZip = RunTool(cat.tmp, "unzip -t c/cat/demo/DEMO.zip");
  EXPECT_EQ(isoZip.status, 0) << isoZip.out << isoZip.err;
  EXPECT_NE(isoZip.out.find("testing: DEMO.mrc"), std::string::npos) << isoZip.out;

  dlg.Control<QCheckBox>(CExportMarcDlg::kMarcXml)->setChecked(true);
  dlg.Control<QComboBox>(CExportMarcDlg::kLeader09)->setCurrentIndex(1);  // UCS/Unicode
  dlg.Control<QPushButton>(CExportMarcDlg::kStartExport)->click();
  EXPECT_EQ(ui::FromQt(dlg.Control<QLabel>(CExportMarcDlg::kResult)->text()),
            std::to_string(expected.size()) + " records exported");
  const toolrun::ToolRun xmlZip = RunTool(cat.tmp, "unzip -t c/cat/demo/DEMO.zip");
  EXPECT_EQ(xmlZip.status, 0) << xmlZip.out << xmlZip.err;
  EXPECT_NE(xmlZip.out.find("testing: DEMO.xml"), std::string::npos) << xmlZip.out;

  const toolrun::ToolRun lint = RunTool(cat.tmp, "xmllint --noout c/cat/demo/DEMO.xml");
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.out + lint.err, "");
  // The ISO file holds CP1252 text, so it is converted here; only then can its dump be compared
  // byte for byte with the one from the XML.
  const toolrun::ToolRun fromIso = RunTool(cat.tmp, "yaz-marcdump -f CP1252 -t UTF-8 c/cat/demo/DEMO.mrc");
  const toolrun::ToolRun fromXml = RunTool(cat.tmp, "yaz-marcdump -i marcxml c/cat/demo/DEMO.xml");
  ASSERT_EQ(fromIso.status, 0);
  ASSERT_EQ(fromXml.status, 0);
  EXPECT_EQ(fromIso.err + fromXml.err, "");
  EXPECT_EQ(Lines(fromIso.out, "001 "), expected.size());
  EXPECT_EQ(Lines(fromIso.out, "("), 0u) << "yaz-marcdump names a damaged record in parentheses";
  // The two files rightly differ in the record length and the coding position of the leader, blank
  // in one and "a" in the other, so both are masked before comparing.
  const std::string isoDump = toolrun::MaskLeaderLengthAndCoding(fromIso.out);
  const std::string xmlDump = toolrun::MaskLeaderLengthAndCoding(fromXml.out);
  // Compared inside EXPECT_TRUE so that a failure prints an offset instead of two whole dumps. The
  // four-iterator mismatch stops at the shorter text, so dumps of unequal length are fine.
  EXPECT_TRUE(isoDump == xmlDump) << "first difference at "
                                  << std::mismatch(isoDump.begin(), isoDump.end(), xmlDump.begin(), xmlDump.end()).first -
                                         isoDump.begin();
  // Accented text of the demo records arrives as UTF-8 from both.
  EXPECT_NE(xmlDump.find("M\xC3\xA1rquez Ribera"), std::string::npos);
  EXPECT_TRUE(prompts.Shown().empty());
}
