// One export run on a real catalogue in a temporary folder: the range, the date filter, the
// records that are passed over or left out, the .bkp rotation, the bookkeeping, the archive and
// the failures of the output file.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/record_store.h"
#include "engine/status.h"
#include "export_fixture.h"
#include "marc/marcxml.h"
#include "tool_run.h"

using exportfix::ControlNumbers;
using exportfix::Request;
using Status = MarcExportOutcome::Status;

namespace {

// The run gets this text from its clock callback, so the LASTEXPORTDATE line that the tests expect
// is fixed and does not depend on the day they run.
constexpr const char* kStamp = "20261218093005";

// Member order matters: `cat` is built from `records.c_str()`, so `records` has to be declared,
// and thus constructed, before it. Each test gets its own catalogue and folder.
struct MarcExportTest : ::testing::Test {
  const std::string records = exportfix::Records();
  fixture::Catalog cat{records.c_str()};
  std::vector<int> progress;

  // Two keys that the export does not own. The tests compare the whole file, so a lost, reordered
  // or rewritten line shows up just as a missing new one does.
  void SetUp() override { cat.tmp.Write(exportfix::kSettingsHost, "LDR=1000\r\nWKST=BOOKS\r\n"); }

  // Each call uses a new MarcExport and empties `progress` first, so after several runs in one
  // test the vector describes the last run alone.
  MarcExportOutcome Run(const MarcExportRequest& request) {
    MarcExport run;
    progress.clear();
    run.SetProgress([this](int percent) { progress.push_back(percent); });
    return run.Run(request, [] { return std::string(kStamp); });
  }
  // Paths are given relative to drive C: "cat/biblio" here is the folder that the export itself
  // reports as C:\cat\biblio.
  std::string Host(const std::string& relative) const { return cat.tmp.DriveC() + "/" + relative; }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }
  std::string Read(const std::string& relative) const { return cat.tmp.Read("c/" + relative); }
  std::string Settings() const { return cat.tmp.Read(exportfix::kSettingsHost); }
};

}  // namespace

// Of the five records, three are written, record 4 is deleted and record 5 is too long. Hence
// exported 3 plus skipped 1 gives 4, not 5: a deleted record shows in neither count.
TEST_F(MarcExportTest, WholeRangeDeletedPassedOverTooLongLeftOutRecordedAndPacked) {
  const MarcExportOutcome outcome = Run(Request());
  ASSERT_EQ(outcome.status, Status::Exported);
  EXPECT_EQ(outcome.exported, 3);
  EXPECT_EQ(outcome.skipped, 1);  // record 5; the deleted record 4 is not counted
  EXPECT_EQ(outcome.last, 5);
  EXPECT_EQ(outcome.output, "C:\\cat\\biblio\\biblio.mrc");
  const std::string iso = Read("cat/biblio/biblio.mrc");
  EXPECT_EQ(ControlNumbers(iso), (std::vector<std::string>{"r1", "r2", "r3"}));
  // The leader positions come from the leader fields under the base.
  EXPECT_EQ(iso.substr(5, 3), "cam");
  // Progress counts the records gone through, not those written: five records give steps of 20,
  // with the deleted and the overlong one included.
  EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 100}));

  EXPECT_TRUE(outcome.recorded);
  // The two new lines go after the existing ones, which stay byte for byte as SetUp wrote them.
  EXPECT_EQ(Settings(), "LDR=1000\r\nWKST=BOOKS\r\nLASTEXPORTDATE=20261218093005\r\nLASTEXPORTTAG=005\r\n");
  EXPECT_TRUE(outcome.archive.Made()) << outcome.archive.problem;
  EXPECT_EQ(outcome.archivePath, "C:\\cat\\biblio\\biblio.zip");
  const toolrun::ToolRun unzip = toolrun::RunTool(cat.tmp, "unzip -p c/cat/biblio/biblio.zip biblio.mrc");
  EXPECT_EQ(unzip.status, 0);
  EXPECT_TRUE(unzip.out == iso);
  // With -n yaz-marcdump parses the records without printing them, so whatever text comes out is a
  // complaint about the file.
  const toolrun::ToolRun yaz = toolrun::RunTool(cat.tmp, "yaz-marcdump -n c/cat/biblio/biblio.mrc");
  EXPECT_EQ(yaz.status, 0);
  EXPECT_EQ(yaz.out + yaz.err, "");
}

// The catalogue holds records 1 to 5, so the three pairs are a start below 1, an end past the last
// record and a start after the end. The file and settings checks after the loop cover all three
// runs; `progress` covers the last.
TEST_F(MarcExportTest, RangesOutsideTheCatalogueDoNothing) {
  for (auto [from, to] : {std::pair{0, 5}, {1, 6}, {3, 2}}) {
    MarcExportRequest request = Request();
    request.from = from;
    request.to = to;
    EXPECT_EQ(Run(request).status, Status::BadRange) << from << ".." << to;
  }
  EXPECT_FALSE(Exists("cat/biblio/biblio.mrc"));
  EXPECT_EQ(Settings(), "LDR=1000\r\nWKST=BOOKS\r\n");
  EXPECT_TRUE(progress.empty());
}

// The same date splits the records between the two modes: r1 passes in mode 0, r2 and r3 in mode
// 1. A record without a date therefore counts as passing in mode 1 and as failing in mode 0. With
// no date given, the mode has no effect and all three come out.
TEST_F(MarcExportTest, DateFilterOnTheRecordsDateField) {
  struct Case {
    const char* date;
    int mode;
    std::vector<std::string> exported;
  };
  const Case cases[] = {
      {"", 1, {"r1", "r2", "r3"}},
      {"20240101000000", 0, {"r1"}},        // r5 passes too but is too long
      {"20240101000000", 1, {"r2", "r3"}},  // r3 has no 005
  };
  // All runs write to the same path in one catalogue. Each one moves the previous output aside, so
  // the file read back holds the current case alone.
  for (const Case& c : cases) {
    MarcExportRequest request = Request();
    request.date = c.date;
    request.dateMode = c.mode;
    const MarcExportOutcome outcome = Run(request);
    EXPECT_EQ(outcome.status, Status::Exported);
    EXPECT_EQ(ControlNumbers(Read("cat/biblio/biblio.mrc")), c.exported) << c.date << " mode " << c.mode;
  }
}

// Within 2 to 4, records 2 and 3 fail the date and record 4 is deleted, so nothing is written
// between the collection's tags. This still counts as a successful export: the date is recorded
// and only the archive is left out.
TEST_F(MarcExportTest, AnEmptyExportWritesTheFrameRecordsTheDateAndMakesNoArchive) {
  MarcExportRequest request = Request();
  request.choices.marcXml = true;
  request.date = "20990101000000";
  request.from = 2;
  request.to = 4;
  const MarcExportOutcome outcome = Run(request);
  ASSERT_EQ(outcome.status, Status::Exported);
  EXPECT_EQ(outcome.exported, 0);
  EXPECT_EQ(outcome.output, "C:\\cat\\biblio\\biblio.xml");
  EXPECT_EQ(Read("cat/biblio/biblio.xml"), std::string(MarcXmlCollection::Declaration()) +
                                               std::string(MarcXmlCollection::StartTag()) +
                                               std::string(MarcXmlCollection::EndTag()));
  EXPECT_TRUE(outcome.recorded);
  EXPECT_NE(Settings().find("LASTEXPORTDATE=20261218093005\r\n"), std::string::npos);
  EXPECT_EQ(outcome.archive.outcome, ZipResult::Outcome::NothingToPack);
  EXPECT_FALSE(Exists("cat/biblio/biblio.zip"));
  // Percentages are cut, not rounded: 2 of 3 records is 66.
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
}

// Run 1 writes r1. Run 2 moves it to .bkp and writes r2. Run 3 has to drop that .bkp before r2 can
// take its name, so r1 is gone and r3 is the current file.
TEST_F(MarcExportTest, ExportingAgainKeepsOnlyTheLatestPreviousFileAsBkp) {
  for (int mfn : {1, 2, 3}) {
    MarcExportRequest request = Request();
    request.from = request.to = mfn;
    ASSERT_EQ(Run(request).status, Status::Exported);
  }
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/biblio.mrc")), std::vector<std::string>{"r3"});
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/biblio.mrc.bkp")), std::vector<std::string>{"r2"});
  int backups = 0;
  // For "biblio.mrc.bkp" extension() gives ".bkp" alone; the comparison adds 1 or 0. A numbered or
  // otherwise renamed second backup ending in .bkp would be counted too.
  for (const auto& entry : std::filesystem::directory_iterator(Host("cat/biblio")))
    backups += entry.path().extension() == ".bkp";
  EXPECT_EQ(backups, 1);
}

// The second store proves that the lock is real: its plain read of record 1 gets kLocked. The
// export has to read past that lock, as the counts must equal those of the run without an editor.
TEST_F(MarcExportTest, ARecordLockedByAnOpenEditorIsExported) {
  CRecordSession& session = cat.OpenSession();
  ASSERT_EQ(session.CurrentMfn(), 1);
  ASSERT_EQ(session.LastReadStatus(), 0);  // read and locked by the editor
  CRecordStore other;
  ASSERT_GE(other.OpenMaster(exportfix::kCatalogue), 0);
  EXPECT_EQ(other.ReadRecord(1, 0), tyxo::kLocked);
  other.Close();
  const MarcExportOutcome outcome = Run(Request());
  EXPECT_EQ(outcome.exported, 3);
  EXPECT_EQ(outcome.skipped, 1);
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/biblio.mrc")), (std::vector<std::string>{"r1", "r2", "r3"}));
}

// The damage hits the stored text of record 3 in the master file. If the failed read went
// unnoticed, the record still in memory would be written again and the list would be r1, r2, r2.
TEST_F(MarcExportTest, ARecordThatCannotBeReadIsLeftOutNotTheOneBeforeRepeated) {
  ASSERT_TRUE(cat.tmp.Damage("c/cat/biblio/biblio.mst", "Never dated"));
  const MarcExportOutcome outcome = Run(Request());
  EXPECT_EQ(outcome.status, Status::Exported);
  EXPECT_EQ(outcome.exported, 2);
  EXPECT_EQ(outcome.skipped, 2);  // the damaged record 3 and the long record 5
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/biblio.mrc")), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(MarcExportTest, AFailedWriteStopsTheExportUnrecordedAndUnpacked) {
  // On Linux /dev/full can be opened but refuses written data as if the disk were full, so the
  // failure comes at the write and not at the open.
  std::filesystem::create_symlink("/dev/full", Host("cat/biblio/biblio.mrc"));
  const MarcExportOutcome outcome = Run(Request());
  EXPECT_EQ(outcome.status, Status::WriteFailed);
  EXPECT_NE(outcome.problem.find("could not be written"), std::string::npos) << outcome.problem;
  EXPECT_FALSE(outcome.recorded);
  EXPECT_EQ(Settings(), "LDR=1000\r\nWKST=BOOKS\r\n");
  EXPECT_FALSE(Exists("cat/biblio/biblio.zip"));
}

// Two failures that come before the first record is written. The settings check at the end covers
// both runs.
TEST_F(MarcExportTest, AnOutputThatCannotBeOpenedOrRotatedWritesNothing) {
  MarcExportRequest request = Request();
  request.outputBase = "C:\\missing\\folder\\books";
  MarcExportOutcome outcome = Run(request);
  EXPECT_EQ(outcome.status, Status::OpenFailed);
  EXPECT_NE(outcome.problem, "");

  // A .bkp that cannot be deleted: the previous output stays as it was.
  cat.tmp.Write("c/cat/biblio/biblio.mrc", "previous");
  // A folder takes the place of the .bkp file, so the old backup cannot be removed as a file. The
  // export must then stop before it touches the current output, or "previous" would be lost
  // without a backup.
  std::filesystem::create_directories(Host("cat/biblio/biblio.mrc.bkp"));
  outcome = Run(Request());
  EXPECT_EQ(outcome.status, Status::BackupFailed);
  EXPECT_EQ(Read("cat/biblio/biblio.mrc"), "previous");
  EXPECT_EQ(Settings(), "LDR=1000\r\nWKST=BOOKS\r\n");
}
