// The tyxo tool when the disk fails it, on damaged files, and with text it must take as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_kit.h"
#include "engine/tyxo.h"
#include "fault_injection.h"
#include "testkit.h"

namespace fs = std::filesystem;
using clitest::Tyxo;

namespace {

// Unlike its namesake in the general tests, Records here makes input text: Records(2, "x") gives
// "245 x 1" and "245 x 2", each followed by a blank line. The number tells the records apart.
struct FaultsCliTest : clitest::DatabaseTest {
  std::string Records(int n, const std::string& text) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += "245 " + text + " " + std::to_string(i) + "\n\n";
    return out;
  }
};

TEST_F(FaultsCliTest, AFailedFlushFailsTheLoadAndSaysWhatWasWritten) {
  // Writes still work here and only the flush fails, so all 300 records are in the file but may
  // not be on the disk. The tool must therefore report them as written without claiming that they
  // are loaded.
  const auto r = clitest::TyxoWithFaults({"load", db, File("a.txt", Records(300, "flushed"))}, tmp.Path() + "/work",
                                         {.failFlushes = true});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("loaded"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot flush"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("300 of 300 records were written (MFNs 1 to 300)"), std::string::npos) << r.err;
  // A durable write reports its own flush failure.
  const auto one = clitest::TyxoWithFaults({"create", tmp.Path() + "/other"}, tmp.Path() + "/work", {.failFlushes = true});
  EXPECT_NE(one.status, 0) << one.out << one.err;
}

TEST_F(FaultsCliTest, AWriteThatFailsStopsTheLoadAndNamesTheRecordsLoadedSoItCanBeResumed) {
  ASSERT_EQ(Run({"load", db, File("a.txt", Records(5, "before"))}).status, 0);
  // Leaves room for 2000 more bytes. The field texts of 400 records, at least 6 bytes each,
  // already exceed that, so the load must stop partway.
  const auto limit = static_cast<long long>(fs::file_size(db + ".mst")) + 2000;
  const auto r = clitest::TyxoWithFaults({"load", db, File("b.txt", Records(400, "more"))}, tmp.Path() + "/work",
                                         {.fileSizeLimit = limit});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write the record of line"), std::string::npos) << r.err;
  // Five records were there before, so the first new one is MFN 6. The check below then shows that
  // the interrupted write left a sound database.
  EXPECT_NE(r.err.find("records were written (MFNs 6 to"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("were not loaded"), std::string::npos) << r.err;
  const auto check = Run({"check", db});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(FaultsCliTest, CheckReportsADamagedInvertedFileAndReindexRebuildsIt) {
  ASSERT_EQ(Run({"load", db, File("a.txt", Records(20, "whale"))}).status, 0);
  // File writes into a folder below the one of db, so the leading ../ puts the definition beside
  // the database, where reindex looks for it.
  File("../db.fst", "1 4 v245\n");
  ASSERT_EQ(Run({"reindex", db}).status, 0);
  auto ok = Run({"check", db});
  ASSERT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("db.ix: ok"), std::string::npos) << ok.out;
  // The side files go too, so that check meets the damaged .ix by itself, without logged pages
  // that could stand in for it.
  fs::remove(db + ".ix-wal");
  fs::remove(db + ".ix-shm");
  std::ofstream(db + ".ix", std::ios::binary | std::ios::trunc) << std::string(9000, 'z');
  const auto bad = Run({"check", db});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("tyxo reindex"), std::string::npos) << bad.err;
  ASSERT_EQ(Run({"reindex", db}).status, 0);
  EXPECT_EQ(Run({"check", db}).status, 0);
  const auto hits = Run({"search", db, "WHALE"});
  EXPECT_NE(hits.out.find("20 hits"), std::string::npos) << hits.out;
}

TEST_F(FaultsCliTest, RepairSaysWhichRecordWentBackToAnOlderVersion) {
  ASSERT_EQ(Run({"load", db, File("a.txt", "1 first\n\n1 second\n\n")}).status, 0);
  // A new version of MFN 1 whose bytes are then damaged.
  ASSERT_EQ(Run({"load", db, File("b.txt", "1 third\n\n")}).status, 0);
  // The changed record is appended, so its bytes start at this size and the older version lies
  // below it. Damage at 40 bytes past this point hits the new version and leaves the old one whole
  // for the repair.
  const auto before = fs::file_size(db + ".mst");
  {
    // The load command appends new records, so changing an existing one takes the engine. The
    // space is deleted before the file is damaged behind its back.
    const int s = TyxoNewSpace(TyxoNewApplication());
    ASSERT_EQ(TyxoSetMasterFile(s, db), 0);
    ASSERT_EQ(TyxoReadRecord(s, 0, 1), 0);
    TyxoReplaceField(s, 0, 1, 1, "first, changed");
    ASSERT_EQ(TyxoWriteRecordUnlock(s, 0), 0);
    TyxoDeleteSpace(s);
  }
  {
    // Opening for both reading and writing keeps the existing contents; output alone would
    // truncate the file.
    std::fstream f(db + ".mst", std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(before) + 40);
    f << "XX";
  }
  const auto dump = Run({"dump", db});
  EXPECT_EQ(dump.status, 1) << "the damaged version is not served as the older one: " << dump.out;
  EXPECT_NE(dump.err.find("MFN 1"), std::string::npos) << dump.err;
  const auto repair = Run({"check", db, "--repair"});
  EXPECT_EQ(repair.status, 0) << repair.err;
  EXPECT_NE(repair.out.find("repaired: MFN 1 went back"), std::string::npos) << repair.out;
  // The line break after "first" matters: the damaged version began with "first, changed" and
  // would not match.
  EXPECT_NE(Run({"dump", db}).out.find("1 first\n"), std::string::npos);
}

TEST_F(FaultsCliTest, TextAfterTwoDashesIsTakenAsItIsAndAStrayCrDoesNotStopADump) {
  // The first value looks like an option. The second record has a lone CR inside a line and
  // another before its CR LF.
  ASSERT_EQ(Run({"load", db, File("a.txt", "245 -5 apples\n\n245 a\rb\n+ ends with cr\r\r\n\n")}).status, 0);
  File("../db.fst", "1 0 v245\n");
  ASSERT_EQ(Run({"reindex", db}).status, 0);
  const auto hits = Run({"search", db, "--", "-5 APPLES"});
  EXPECT_EQ(hits.status, 0) << hits.err;
  EXPECT_NE(hits.out.find("1 hit"), std::string::npos) << hits.out;
  // The status is left open, since a lone dash need not be a valid format; what counts is that it
  // is not taken for an option.
  const auto format = Run({"format", db, "1", "--", "-"});
  EXPECT_EQ(format.err.find("unknown option"), std::string::npos) << "a format, not an option: " << format.err;
  const auto help = Run({"search", db, "--", "--help"});
  EXPECT_EQ(help.out.find("usage"), std::string::npos) << "after -- even --help is text";

  const auto dump = Run({"dump", db});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::string other = tmp.Path() + "/copy";
  ASSERT_EQ(Run({"create", other}).status, 0);
  ASSERT_EQ(Run({"load", other, File("dump.txt", dump.out)}).status, 0);
  // The copy starts empty, so its MFNs are the same and the two dumps can be compared byte for
  // byte, comment lines included.
  EXPECT_EQ(Run({"dump", other}).out, dump.out) << "the dump loads back to the same records";
  EXPECT_NE(dump.out.find("a\rb"), std::string::npos);
}

}  // namespace
