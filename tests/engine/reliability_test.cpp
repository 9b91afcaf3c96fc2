// The record store under concurrent processes and damaged files: headers read while others
// rewrite them, a cut-short cross-reference file, check and repair while others write.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/check.h"
#include "engine/file_format.h"
#include "engine_fixture.h"
#include "process_kit.h"

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

// Holds what the tests share: loader processes that write known titles into field 245, and two
// lists to compare, what the database holds and what the loaders were to write. Both lists are
// sorted, because the processes get their MFNs in an order that differs from run to run.
struct ReliabilityTest : EngineFixture {
  // Adds `count` records "<tag> <prefix> i" in a child process; its exit status is 0 when every
  // write succeeded, else the number of the step that failed.
  pid_t Loader(const std::string& prefix, int count) {
    return Fork([this, prefix, count] {
      const int s = TyxoNewSpace(TyxoNewApplication());
      if (TyxoSetMasterFile(s, Base()) != 0) return 10;
      for (int i = 0; i < count; ++i) {
        TyxoResetRecord(s, 0);
        TyxoAddField(s, 0, 245, prefix + " " + std::to_string(i));
        if (TyxoWriteRecord(s, 0) != 0) return 11;
      }
      return 0;
    });
  }
  // The content of field 245 of every active record.
  std::vector<std::string> Titles() {
    const int s = OpenDb();
    std::vector<std::string> out;
    // The next MFN is one past the last handed out: with 600 records it is 601 and the loop reads
    // 1 to 600. An MFN that does not read is passed over, so a lost record shows as a list shorter
    // than Expected gives.
    for (int mfn = 1; mfn < NextMfn(s); ++mfn)
      if (TyxoReadRecord(s, 0, mfn) == 0) out.push_back(Field(s, 245));
    TyxoDeleteSpace(s);
    // Sorted as text, so "a 10" comes before "a 2"; Expected sorts the same way, which is what
    // makes the two comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> Expected(const std::vector<std::string>& prefixes, int count) {
    std::vector<std::string> out;
    for (const auto& p : prefixes)
      for (int i = 0; i < count; ++i) out.push_back(p + " " + std::to_string(i));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Leaves the header and the first `entries` entries. resize_file can also lengthen a file, so
  // the number must be below what the file holds for this to be a cut.
  void CutXrfTo(std::uint64_t entries) { fs::resize_file(Base() + ".xrf", tyxo::layout::XrfSizeFor(entries)); }
};

TEST_F(ReliabilityTest, ReadersNeverSeeATornHeaderWhileOthersAddRecords) {
  // The space is closed before the first fork, so no child inherits an open one; the processes
  // share the database through its files alone.
  TyxoDeleteSpace(CreateDb());
  std::vector<pid_t> loaders;
  for (const char* p : {"a", "b", "c", "d"}) loaders.push_back(Loader(p, 150));
  // Readers of the header and of records, in processes of their own.
  std::vector<pid_t> readers;
  for (int r = 0; r < 2; ++r)
    readers.push_back(Fork([this] {
      const int s = TyxoNewSpace(TyxoNewApplication());
      if (TyxoSetMasterFile(s, Base()) != 0) return 20;
      for (int round = 0; round < 3000; ++round) {
        TyxoControl c;
        if (TyxoReadControl(s, c) != 0) return 21;
        // Goes round the MFNs handed out so far: with a next MFN of 4, rounds 0 to 3 read 1, 2, 3
        // and 1. max keeps the divisor at 1 while the database is still empty; the read of MFN 1
        // is then not judged, as the test below asks for a next MFN above 1.
        const int rc = TyxoReadRecord(s, 0, 1 + round % std::max(1, c.nextMfn - 1));
        // An MFN is handed out before its record is written, so a reader may meet one that still
        // reads as deleted, or is locked by its writer. Other codes mean that the reader saw
        // something half written.
        if (c.nextMfn > 1 && rc != 0 && rc != tyxo::kDeleted && rc != tyxo::kLocked) return 22;
      }
      return 0;
    }));
  // The loaders must have ended before Titles reads the database, or records still on their way
  // would be missing from the list.
  for (pid_t p : loaders) EXPECT_EQ(Wait(p), 0) << "a loader failed";
  for (pid_t p : readers) EXPECT_EQ(Wait(p), 0) << "a reader saw a damaged header or record";
  EXPECT_EQ(Titles(), Expected({"a", "b", "c", "d"}, 150));
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(ReliabilityTest, ACutShortCrossReferenceFileIsDamageThatTheRepairRestores) {
  const int s = CreateDb();
  // In a new database record i gets MFN i, on which the reads by MFN after the repair rely.
  for (int i = 1; i <= 10; ++i) Add(s, {{245, "record " + std::to_string(i)}});
  ASSERT_EQ(TyxoNewRecord(s, 0), 11);  // handed out, never written: not damage
  TyxoDeleteSpace(s);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());

  // Entries 1 to 6 stay. Those of 7 to 10 are lost although the master file still holds the
  // records, and 7 and 10 are the two ends of that range.
  CutXrfTo(6);
  const int r = OpenDb();
  for (int mfn : {7, 10}) {
    EXPECT_EQ(TyxoReadRecord(r, 0, mfn), tyxo::kCorrupt) << "MFN " << mfn << " must not read as deleted";
    EXPECT_NE(TyxoLastMessage(r).find("--repair"), std::string::npos) << TyxoLastMessage(r);
  }
  // A write would bury the record's real content under a new version: refused.
  TyxoResetRecord(r, 0);
  // The update addresses the record to MFN 8, inside the lost range, so this write is aimed at an
  // existing record and not at a new one.
  TyxoUpdateFields(r, 0, "=8");
  TyxoAddField(r, 0, 245, "over it");
  EXPECT_EQ(TyxoWriteRecord(r, 0), tyxo::kCorrupt);
  EXPECT_EQ(TyxoReadRecord(r, 0, 6), 0) << "the entries that are left still read";

  // With false the check only reports; the call with true below also repairs. The damage must be
  // there in the first report for the second to prove anything.
  const auto broken = tyxo::CheckDatabase(Base(), false);
  ASSERT_FALSE(broken.Ok());
  EXPECT_NE(broken.errors[0].find("cut short"), std::string::npos) << broken.errors[0];
  const auto repaired = tyxo::CheckDatabase(Base(), true);
  ASSERT_TRUE(repaired.Ok()) << repaired.errors[0];
  // The four lost entries are reported as one repair with a range. MFN 11 is not in it, since
  // there is no record to restore for it.
  ASSERT_EQ(repaired.repairs.size(), 1u);
  EXPECT_NE(repaired.repairs[0].find("MFN 7 to 10"), std::string::npos) << repaired.repairs[0];
  // Space r was opened while the file was cut, so this also shows that an open space sees the
  // repaired entries without being opened again.
  for (int mfn = 1; mfn <= 10; ++mfn) {
    ASSERT_EQ(TyxoReadRecord(r, 0, mfn), 0) << mfn;
    EXPECT_EQ(Field(r, 245), "record " + std::to_string(mfn));
  }
  EXPECT_EQ(TyxoReadRecord(r, 0, 11), tyxo::kDeleted) << "still never written";
  TyxoDeleteSpace(r);
}

TEST_F(ReliabilityTest, ACrossReferenceFileOfTheOlderKindOpensChecksAndIsExtendedOnTheNextHandOut) {
  const int s = CreateDb();
  for (int i = 1; i <= 3; ++i) Add(s, {{245, "old " + std::to_string(i)}});
  ASSERT_EQ(TyxoNewRecord(s, 0), 4);
  TyxoDeleteSpace(s);
  // As an engine without the flag left it: no flag, the file ends with the last entry written.
  std::string xrf;
  {
    // The inner block closes this stream before the same file is rewritten below.
    std::ifstream in(Base() + ".xrf", std::ios::binary);
    xrf.assign(std::istreambuf_iterator<char>(in), {});
  }
  tyxo::layout::XrfHeader h;
  ASSERT_TRUE(tyxo::layout::DecodeXrfHeader(reinterpret_cast<const std::uint8_t*>(xrf.data()), xrf.size(), h));
  h.flags = 0;
  const auto old = tyxo::layout::EncodeXrfHeader(h);
  // The changed header takes the place of the old one byte for byte, so the entries behind it do
  // not move.
  xrf.replace(0, old.size(), reinterpret_cast<const char*>(old.data()), old.size());
  // MFN 4 was handed out but never written, so the file now ends one entry before the last MFN the
  // master file knows of.
  xrf.resize(tyxo::layout::XrfSizeFor(3));
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // check reads the file.
  std::ofstream(Base() + ".xrf", std::ios::binary | std::ios::trunc) << xrf;

  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
  const int r = OpenDb();
  EXPECT_EQ(TyxoReadRecord(r, 0, 4), tyxo::kDeleted) << "an MFN past the end of such a file was never written";
  ASSERT_EQ(TyxoReadRecord(r, 0, 2), 0);
  EXPECT_EQ(Field(r, 245), "old 2");
  // The new record gets 5, not 4, because 4 stays handed out although the file had no entry for
  // it.
  EXPECT_EQ(Add(r, {{245, "new"}}), 5);
  TyxoDeleteSpace(r);
  EXPECT_GE(fs::file_size(Base() + ".xrf"), tyxo::layout::XrfSizeFor(5));
  // This takes away the entry of record 3, which was written. The same kind of shortening passed
  // the check above while the flag was absent.
  CutXrfTo(2);
  EXPECT_FALSE(tyxo::CheckDatabase(Base(), false).Ok()) << "the flag is set now: a cut is damage";
}

TEST_F(ReliabilityTest, CheckAndRepairAreRightWhileOthersAddRecords) {
  TyxoDeleteSpace(CreateDb());
  std::vector<pid_t> loaders;
  for (const char* p : {"x", "y", "z"}) loaders.push_back(Loader(p, 250));
  int checks = 0;
  for (int round = 0; round < 12; ++round) {
    // Rounds 3, 7 and 11 repair, the others only check. A repair that took a record in the middle
    // of being written for damage would show in the repairs, or later as a missing title.
    const auto r = tyxo::CheckDatabase(Base(), round % 4 == 3);
    EXPECT_TRUE(r.Ok()) << "round " << round << ": " << (r.errors.empty() ? "" : r.errors[0]);
    // The message is evaluated only when the expectation fails, and then there is a first repair
    // to print.
    EXPECT_TRUE(r.repairs.empty()) << r.repairs[0];
    ++checks;
  }
  for (pid_t p : loaders) EXPECT_EQ(Wait(p), 0) << "a loader failed";
  EXPECT_EQ(checks, 12);
  EXPECT_EQ(Titles(), Expected({"x", "y", "z"}, 250)) << "no record was hidden by a repair";
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(ReliabilityTest, ATooLargeRecordIsRefusedBeforeAnMfnIsHandedOut) {
  const int s = CreateDb();
  Add(s, {{1, "one"}});
  TyxoResetRecord(s, 0);
  const std::string big(1 << 20, 'x');
  // 70 fields of 1 MiB make a record of 70 MiB. Adding them succeeds, so the size is refused by
  // the write and not by the field calls.
  for (int i = 0; i < 70; ++i) ASSERT_EQ(TyxoAddField(s, 0, 500, big), 0);
  EXPECT_EQ(TyxoWriteRecord(s, 0), tyxo::kBadArgument);
  // Record 1 is the only one, so the next MFN is still 2, and the refused record in memory has
  // been given no MFN.
  EXPECT_EQ(NextMfn(s), 2);
  EXPECT_EQ(TyxoGetRecordMfn(s, 0), 0);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(ReliabilityTest, FilesNamedWithAtMustBeRegularFiles) {
  const int s = CreateDb();
  const std::string fifo = tmp.Path() + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO that has no writer blocks, and /dev/zero never comes to an end, so an engine
  // that simply read these paths would hang here. The third path is a folder.
  for (const std::string& path : {fifo, std::string("/dev/zero"), tmp.Path()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TyxoCompileFormat(s, "@" + path), tyxo::kFormatFile);
    EXPECT_LT(TyxoLoadUpperCaseTable(app, "@" + path), 0);
  }
  // The counterpart: a regular file named the same way compiles, so the refusals above come from
  // the kind of file and not from the "@" form.
  tmp.Write("f.pft", "'from a file'");
  EXPECT_EQ(TyxoCompileFormat(s, "@" + tmp.Path() + "/f.pft"), 0);
}

}  // namespace
