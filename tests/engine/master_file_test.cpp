// The master file on disk: creating, opening, reading and writing records, MFNs, byte copies,
// and damaged files.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/check.h"
#include "engine_fixture.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

// Tests the pair of files that make up a database, .mst with the record versions and .xrf with the
// cross-reference, through the engine's public calls. Most tests write through one space and read
// through another, so that the answer comes from disk or shows what a space already open notices.
// The damage tests keep the intact bytes of both files in memory, write altered copies, and expect
// an error status with a telling message, then compare that with what CheckDatabase reports or
// repairs.
struct MasterFileTest : EngineFixture {
  std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
};

TEST_F(MasterFileTest, DatabaseWithoutIndexIsExactlyTwoFiles) {
  const int s = CreateDb();
  // An active and a deleted record are both written, so neither kind may leave a third file
  // behind.
  Add(s, {{245, "title"}});
  Add(s, {{100, "author"}}, true);
  TyxoSetMasterFile(s, "");
  EXPECT_EQ(FilesIn(tmp.Path()), (std::vector<std::string>{"db.mst", "db.xrf"}));
}

TEST_F(MasterFileTest, RecordsComeBackByteForByteAfterReopening) {
  // All byte values but 0.
  std::string allBytes;
  // The tags are out of order on purpose, with 20 last: the order of the fields must survive as
  // well as their bytes. The set also covers line breaks, an empty field, the highest 16-bit tag
  // and a field of 100,000 bytes.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  const Fields first = {{1, "ocm0001"}, {245, "10^aTitle :^bsub /^cX."}, {500, "line one\r\nline two"},
                        {650, ""}, {3000, allBytes}, {65535, "last tag"}, {20, std::string(100000, 'x')}};
  const Fields second = {{245, "<245>looks like a tag</245>"}};
  const int s = CreateDb();
  EXPECT_EQ(Add(s, first), 1);
  EXPECT_EQ(Add(s, second), 2);
  // The writing space is closed, so what is compared below was read back from the files.
  TyxoDeleteSpace(s);

  const int r = OpenDb();
  EXPECT_EQ(NextMfn(r), 3);
  ASSERT_EQ(TyxoReadRecord(r, 0, 1), 0);
  EXPECT_EQ(AllFields(r), first);
  EXPECT_EQ(TyxoGetRecordMfn(r, 0), 1);
  ASSERT_EQ(TyxoReadRecord(r, 0, 2), 0);
  EXPECT_EQ(AllFields(r), second);
}

TEST_F(MasterFileTest, ReadStatusByMfn) {
  const int s = CreateDb();
  Add(s, {{245, "active"}});                // 1
  Add(s, {{245, "deleted"}}, true);         // 2
  // Handing out the number alone moves the next MFN to 4, which is why 3 reads as deleted and
  // empty while 4 doesn't exist.
  ASSERT_EQ(TyxoNewRecord(s, 0), 3);        // 3 handed out, never written
  const int r = OpenDb();
  struct Case {
    int mfn;
    int status;
    std::string content;
  };
  const Case cases[] = {
      {1, 0, "active"}, {2, tyxo::kDeleted, "deleted"}, {3, tyxo::kDeleted, ""}, {0, tyxo::kNoSuchMfn, ""},
      {-7, tyxo::kNoSuchMfn, ""}, {4, tyxo::kNoSuchMfn, ""}, {1000, tyxo::kNoSuchMfn, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("MFN " + std::to_string(c.mfn));
    // Puts known content into the slot before each case, so a failed read that touched it would
    // show.
    ASSERT_EQ(TyxoReadRecord(r, 0, 1), 0);
    EXPECT_EQ(TyxoReadRecord(r, 0, c.mfn), c.status);
    if (c.status == tyxo::kNoSuchMfn) {
      EXPECT_EQ(Field(r, 245), "active") << "a failed read leaves the slot as it was";
    } else {
      EXPECT_EQ(Field(r, 245), c.content);
      EXPECT_EQ(TyxoGetRecordMfn(r, 0), c.mfn);
    }
  }
}

TEST_F(MasterFileTest, WriteAfterSetMfnBelowAtAndAboveTheNextMfn) {
  struct Case {
    int mfn;
    int nextAfter;
  };
  // The database holds MFNs 1..3 (next MFN 4) before each case.
  const Case cases[] = {{2, 4}, {4, 5}, {9, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE("=" + std::to_string(c.mfn));
    // Each case has its own database, because a write above the next MFN changes it for good.
    const int s = CreateDb("set" + std::to_string(c.mfn));
    for (int i = 1; i <= 3; ++i) Add(s, {{1, "old " + std::to_string(i)}});
    ASSERT_EQ(TyxoResetRecord(s, 0), 0);
    ASSERT_EQ(TyxoAddField(s, 0, 1, "new"), 0);
    // In the update language "=9" sets the MFN of the record in the slot, which the reset above
    // had cleared.
    ASSERT_EQ(TyxoUpdateFields(s, 0, "=" + std::to_string(c.mfn)), 0);
    ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
    EXPECT_EQ(TyxoGetRecordMfn(s, 0), c.mfn);
    EXPECT_EQ(NextMfn(s), c.nextAfter);
    const int r = OpenDb("set" + std::to_string(c.mfn));
    ASSERT_EQ(TyxoReadRecord(r, 0, c.mfn), 0);
    EXPECT_EQ(Field(r, 1), "new");
    // Only the jump to 9 leaves a gap: MFNs 4 to 8 were never written and read as deleted and
    // empty. For 2 and 4 the loop doesn't run.
    for (int skipped = 4; skipped < c.mfn; ++skipped) {
      EXPECT_EQ(TyxoReadRecord(r, 0, skipped), tyxo::kDeleted);
      EXPECT_EQ(AllFields(r), Fields{});
    }
    // A new record comes after the raised next MFN.
    EXPECT_EQ(TyxoNewRecord(r, 0), c.nextAfter);
  }
}

TEST_F(MasterFileTest, ResetRecordWritesUnderAFreshMfn) {
  const int s = CreateDb();
  Add(s, {{1, "one"}});
  ASSERT_EQ(TyxoReadRecord(s, 0, 1), 0);
  ASSERT_EQ(TyxoResetRecord(s, 0), 0);
  // MFN 0 marks a new record; the write below then takes the next free number, 2, and doesn't
  // overwrite record 1, which the slot held before.
  EXPECT_EQ(TyxoGetRecordMfn(s, 0), 0);
  EXPECT_EQ(AllFields(s), Fields{});
  TyxoAddField(s, 0, 1, "two");
  ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
  EXPECT_EQ(TyxoGetRecordMfn(s, 0), 2);
  ASSERT_EQ(TyxoReadRecord(s, 0, 1), 0);
  EXPECT_EQ(Field(s, 1), "one");
}

TEST_F(MasterFileTest, SlotsOfANewSpaceAndAfterCreateAreEmptyNewRecords) {
  const int s = CreateDb();
  Add(s, {{1, "x"}});
  // Fills slot 1 as well, so that the create has something to clear in both slots.
  TyxoCopyRecord(s, 0, s, 1);
  ASSERT_EQ(TyxoCreateMasterFile(s), 0);
  for (int slot : {0, 1}) {
    EXPECT_EQ(TyxoGetRecordMfn(s, slot), 0);
    // AllFields reads slot 0, so the slot under test is copied there first.
    TyxoCopyRecord(s, slot, s, 0);
    EXPECT_EQ(AllFields(s), Fields{});
  }
  EXPECT_EQ(NextMfn(s), 1);
  EXPECT_EQ(TyxoReadRecord(s, 0, 1), tyxo::kNoSuchMfn);
}

TEST_F(MasterFileTest, CreateEmptiesADatabaseThatAnotherSpaceHasOpen) {
  const int s = CreateDb();
  Add(s, {{1, "a"}});
  Add(s, {{1, "b"}});
  const int other = OpenDb();
  const int again = TyxoNewSpace(app);
  TyxoSetMasterFile(again, Base());
  ASSERT_EQ(TyxoCreateMasterFile(again), 0);
  // The space that was open all along sees the emptied database without being opened again, and
  // its next record starts from MFN 1.
  EXPECT_EQ(NextMfn(other), 1);
  EXPECT_EQ(TyxoReadRecord(other, 0, 1), tyxo::kNoSuchMfn);
  EXPECT_EQ(Add(other, {{1, "fresh"}}), 1);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(MasterFileTest, ByteCopyRestoresTheDatabaseExactlyWhileAnotherSpaceHasItOpen) {
  const int s = CreateDb();
  Add(s, {{1, "one"}});
  Add(s, {{1, "two"}});
  // The two files are copied as a pair with no write in between; a cross-reference is only good
  // for the master file it was taken with.
  ASSERT_TRUE(platform::CopyFileOverwrite(Base() + ".mst", Base() + ".ms~"));
  ASSERT_TRUE(platform::CopyFileOverwrite(Base() + ".xrf", Base() + ".xr~"));

  const int reader = OpenDb();
  ASSERT_EQ(TyxoReadRecord(s, 0, 1), 0);
  TyxoReplaceField(s, 0, 1, 1, "changed");
  ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
  Add(s, {{1, "three"}});
  // Makes the reader see the newer state first, so that anything it keeps in memory is out of date
  // once the old bytes are back.
  ASSERT_EQ(TyxoReadRecord(reader, 0, 1), 0);
  ASSERT_EQ(Field(reader, 1), "changed");

  ASSERT_TRUE(platform::CopyFileOverwrite(Base() + ".ms~", Base() + ".mst"));
  ASSERT_TRUE(platform::CopyFileOverwrite(Base() + ".xr~", Base() + ".xrf"));
  // 3 and not 4: record three was added after the copy and is gone with the restore.
  EXPECT_EQ(NextMfn(reader), 3);
  ASSERT_EQ(TyxoReadRecord(reader, 0, 1), 0);
  EXPECT_EQ(Field(reader, 1), "one");
  EXPECT_EQ(TyxoReadRecord(reader, 0, 3), tyxo::kNoSuchMfn);
  // The writing space had itself handed out MFN 3 before the restore, and must drop that count and
  // give 3 again.
  EXPECT_EQ(Add(s, {{1, "after restore"}}), 3);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(MasterFileTest, CompanionFilesFollowTheRealNameOfTheMasterFile) {
  const int s = CreateDb();
  Add(s, {{1, "x"}});
  TyxoDeleteSpace(s);
  fs::rename(Base() + ".mst", tmp.Path() + "/FDT21.MST");
  fs::rename(Base() + ".xrf", tmp.Path() + "/FDT21.XRF");
  // None of the three asks for the .XRF by name. The space has to find the real spelling of the
  // master file without regard to case and then its companion, also in capitals.
  for (const std::string name : {"fdt21", "FDT21.MST", "Fdt21.mst"}) {
    SCOPED_TRACE(name);
    const int r = TyxoNewSpace(app);
    ASSERT_EQ(TyxoSetMasterFile(r, tmp.Path() + "/" + name), 0) << TyxoLastMessage(r);
    ASSERT_EQ(TyxoReadRecord(r, 0, 1), 0);
    EXPECT_EQ(Field(r, 1), "x");
  }
}

TEST_F(MasterFileTest, MissingDamagedAndMismatchedFilesGiveClearErrors) {
  const int s = CreateDb();
  Add(s, {{1, "x"}});
  const int o = CreateDb("other");
  Add(o, {{1, "y"}});
  // Both spaces are closed before their files are read as bytes.
  TyxoDeleteSpace(s);
  TyxoDeleteSpace(o);
  const std::string mst = ReadBytes(Base() + ".mst"), xrf = ReadBytes(Base() + ".xrf");
  // Takes the bytes by value, so the intact copy stays as it is for the other cases. Flipping one
  // bit always gives a different byte.
  auto flip = [](std::string b, std::size_t at) {
    b[at] = static_cast<char>(b[at] ^ 0x40);
    return b;
  };
  struct Case {
    std::string name;
    std::string mst;  // "-" : no file
    std::string xrf;
    int status;
    std::string says;
  };
  // Each case spoils one of the two files and leaves the other intact, so the message can be tied
  // to one cause. An empty string is a file of no bytes, which is a different case from a missing
  // one: kCorrupt, not kCannotOpen.
  const std::vector<Case> cases = {
      {"no master file", "-", xrf, tyxo::kCannotOpen, "does not exist"},
      {"no cross-reference file", mst, "-", tyxo::kCannotOpen, "tyxo check --repair"},
      {"xrf of another database", mst, ReadBytes(Base("other") + ".xrf"), tyxo::kCorrupt, "another database"},
      {"damaged master header", flip(mst, 33), xrf, tyxo::kCorrupt, "offset 0"},
      {"master cut in its header", mst.substr(0, 40), xrf, tyxo::kCorrupt, "offset 0"},
      {"empty master file", "", xrf, tyxo::kCorrupt, "offset 0"},
      {"damaged xrf header", mst, flip(xrf, 5), tyxo::kCorrupt, "tyxo check --repair"},
      {"empty xrf", mst, "", tyxo::kCorrupt, "tyxo check --repair"},
      {"not a database", std::string(500, 'z'), xrf, tyxo::kCorrupt, "offset 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = Base("case");
    // Removes the files of the case before, or a "-" case would find them. Removing a file that
    // isn't there is no error.
    fs::remove(base + ".mst");
    fs::remove(base + ".xrf");
    if (c.mst != "-") WriteBytes(base + ".mst", c.mst);
    if (c.xrf != "-") WriteBytes(base + ".xrf", c.xrf);
    const int r = TyxoNewSpace(app);
    EXPECT_EQ(TyxoSetMasterFile(r, base), c.status);
    EXPECT_NE(TyxoLastMessage(r).find(c.says), std::string::npos) << TyxoLastMessage(r);
    // After a failed open the space must refuse further calls with a negative status, not serve an
    // empty database.
    EXPECT_LT(TyxoReadRecord(r, 0, 1), 0);
    TyxoControl control;
    EXPECT_LT(TyxoReadControl(r, control), 0);
    EXPECT_FALSE(tyxo::CheckDatabase(base, false).Ok());
    TyxoDeleteSpace(r);
  }
  const int folder = TyxoNewSpace(app);
  // The path exists but is a folder, which must count as unable to open and not as a damaged file.
  fs::create_directory(tmp.Path() + "/dir.mst");
  EXPECT_EQ(TyxoSetMasterFile(folder, tmp.Path() + "/dir"), tyxo::kCannotOpen);
}

TEST_F(MasterFileTest, MasterFileCutAtEveryByteOfItsLastRecord) {
  const int s = CreateDb();
  Add(s, {{1, "first"}});
  Add(s, {{1, "second"}, {245, "10^aA title^cSomeone."}});
  // Versions are appended, so the size before a write is the offset where the next version starts.
  // The file ends up holding MFN 1, MFN 2, MFN 3 and then the second version of MFN 2.
  const auto startOf3 = fs::file_size(Base() + ".mst");
  Add(s, {{1, "third"}, {650, "#0^aSubject"}});
  // A second version of MFN 2: cutting it falls back to the first.
  ASSERT_EQ(TyxoReadRecord(s, 0, 2), 0);
  const auto startOf2 = fs::file_size(Base() + ".mst");
  TyxoReplaceField(s, 0, 1, 1, "second, new");
  ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
  TyxoDeleteSpace(s);
  const std::string mst = ReadBytes(Base() + ".mst"), xrf = ReadBytes(Base() + ".xrf");
  // A version records its length (without the padding after it) in bytes 4..7.
  auto endOf = [&](std::size_t start) {
    const auto* p = reinterpret_cast<const unsigned char*>(mst.data() + start + 4);
    return start + (p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::size_t>(p[3]) << 24);
  };

  // Cut inside the newest version of MFN 2: the read says so (never the older version as if it
  // were the record); the repair takes it back to the older version and says that it did.
  for (auto cut = startOf2; cut < endOf(startOf2); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // Both files are written afresh each time, since the repair in the round before changed them.
    WriteBytes(Base() + ".mst", mst.substr(0, cut));
    WriteBytes(Base() + ".xrf", xrf);
    const int r = OpenDb();
    ASSERT_EQ(TyxoReadRecord(r, 0, 2), tyxo::kCorrupt);
    EXPECT_NE(TyxoLastMessage(r).find("MFN 2"), std::string::npos) << TyxoLastMessage(r);
    EXPECT_NE(TyxoLastMessage(r).find("version before it"), std::string::npos) << TyxoLastMessage(r);
    // MFN 3 lies before the cut, so it must still read.
    EXPECT_EQ(TyxoReadRecord(r, 0, 3), 0);
    // The check without repair comes first, as the repair would leave it nothing to find.
    const auto report = tyxo::CheckDatabase(Base(), false);
    ASSERT_FALSE(report.Ok());
    EXPECT_NE(report.errors[0].find("MFN 2"), std::string::npos) << report.errors[0];
    const auto repaired = tyxo::CheckDatabase(Base(), true);
    ASSERT_TRUE(repaired.Ok()) << repaired.errors[0];
    ASSERT_EQ(repaired.repairs.size(), 1u);
    EXPECT_NE(repaired.repairs[0].find("MFN 2 went back"), std::string::npos) << repaired.repairs[0];
    // The space was opened before the repair and must follow it without being opened again.
    ASSERT_EQ(TyxoReadRecord(r, 0, 2), 0);
    EXPECT_EQ(Field(r, 1), "second");
    TyxoDeleteSpace(r);
  }
  // Cut inside MFN 3, the only version of it: a clear error for it, MFN 1 still reads.
  for (auto cut = startOf3; cut < endOf(startOf3); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteBytes(Base() + ".mst", mst.substr(0, cut));
    WriteBytes(Base() + ".xrf", xrf);
    const int r = OpenDb();
    EXPECT_EQ(TyxoReadRecord(r, 0, 3), tyxo::kCorrupt);
    EXPECT_NE(TyxoLastMessage(r).find("MFN 3"), std::string::npos) << TyxoLastMessage(r);
    ASSERT_EQ(TyxoReadRecord(r, 0, 1), 0);
    EXPECT_EQ(Field(r, 1), "first");
    TyxoDeleteSpace(r);
    const auto report = tyxo::CheckDatabase(Base(), false);
    ASSERT_FALSE(report.Ok());
    EXPECT_NE(report.errors.back().find("MFN 3"), std::string::npos) << report.errors.back();
  }
}

TEST_F(MasterFileTest, ADamagedByteInARecordIsReportedNotReturned) {
  const int s = CreateDb();
  Add(s, {{1, "first"}});
  Add(s, {{1, "second record text"}});
  TyxoDeleteSpace(s);
  std::string mst = ReadBytes(Base() + ".mst");
  // Finds the text in the raw file and turns "second" into "secXnd". The length and structure stay
  // right, so only the checksum can tell.
  const auto at = mst.rfind("second record");
  mst[at + 3] = 'X';
  WriteBytes(Base() + ".mst", mst);
  const int r = OpenDb();
  EXPECT_EQ(TyxoReadRecord(r, 0, 2), tyxo::kCorrupt);
  EXPECT_NE(TyxoLastMessage(r).find("checksum"), std::string::npos) << TyxoLastMessage(r);
  EXPECT_EQ(TyxoReadRecord(r, 0, 1), 0);
  EXPECT_FALSE(tyxo::CheckDatabase(Base(), false).Ok());
}

TEST_F(MasterFileTest, BytesLeftByAnInterruptedAppendAreIgnored) {
  const int s = CreateDb();
  Add(s, {{1, "first"}});
  TyxoDeleteSpace(s);
  {
    std::ofstream out(Base() + ".mst", std::ios::binary | std::ios::app);
    // A version header that announces 64 bytes, followed by far fewer, as a write cut short would
    // leave it. The explicit size of 15 (4 + 4 + 7) is needed because the zero bytes would
    // otherwise end the string early. The enclosing block closes the stream, so the bytes are on
    // disk before the database is opened.
    out << std::string("TYXV\x40\x00\x00\x00partial", 15);
  }
  const int r = OpenDb();
  ASSERT_EQ(TyxoReadRecord(r, 0, 1), 0);
  // The new record takes MFN 2: the torn bytes used up no number, and they don't get in the way of
  // the next write.
  EXPECT_EQ(Add(r, {{1, "after the torn tail"}}), 2);
  ASSERT_EQ(TyxoReadRecord(r, 0, 2), 0);
  EXPECT_EQ(Field(r, 1), "after the torn tail");
  const auto report = tyxo::CheckDatabase(Base(), false);
  EXPECT_TRUE(report.Ok()) << report.errors[0];
  EXPECT_EQ(report.active, 2);
  // The leftover bytes are mentioned as a note, while the database still counts as in order.
  EXPECT_FALSE(report.notes.empty());
}

}  // namespace
