// CRecordStore: adding records, the newest-first cursor, the copy into a catalogue, locks, the
// index and the grid cells; the work folder.
#include "db/record_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "db/codepage_conversion.h"
#include "engine/record_locks.h"
#include "engine/tyxo.h"
#include "engine/write_steps.h"
#include "platform/codepage.h"
#include "testkit.h"

namespace {

struct RecordStoreTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string name;
  CRecordStore store;

  void SetUp() override {
    SetCodePageFiles("", "");
    name = tmp.Path() + "/work";
    ASSERT_EQ(store.Create(name, false), 0);
  }
  void TearDown() override {
    store.Close();
    TyxoDeleteApplication(TyxoNewApplication());
  }

  // The tags of the current record in directory order.
  static std::vector<int> Tags(const CTyxoDatabase& db) {
    std::vector<TyxoDirectoryEntry> dir;
    TyxoReadDirectory(db.GetSpace(), 1, 1000, dir);
    std::vector<int> tags;
    for (const auto& e : dir) tags.push_back(e.tag);
    return tags;
  }
  static std::string Get(CTyxoDatabase& db, int tag, int occ = 1) {
    std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
    return db.GetField(tag, 0, occ, buffer.data(), CRecordStore::kFieldBufferSize - 1) > 0 ? buffer.data() : "";
  }
  // Adds work records from tagged text without a lock; each must be written.
  void Add(const std::vector<std::string>& texts) {
    for (const auto& text : texts) ASSERT_GT(store.AddRecord(text, false), 0) << text;
  }
};

TEST_F(RecordStoreTest, AddRecordStoresFieldsInTagOrderAndReturnsTheMfn) {
  for (bool lock : {false, true}) {
    SCOPED_TRACE(lock ? "with lock" : "without lock");
    const int expected = store.GetLastMfn() + 1;
    EXPECT_EQ(store.AddRecord("<245>10^aCaf\xE9 stories</245><100>1#^aWriter, A.</100>", lock), expected);
    EXPECT_EQ(store.GetLastMfn(), expected);
    ASSERT_EQ(store.Read(expected, false), 0);
    EXPECT_EQ(Tags(store), (std::vector<int>{100, 245}));
    EXPECT_EQ(Get(store, 245), "10^aCaf\xE9 stories") << "read back as Windows text";
    char raw[64];
    TyxoGetField(store.GetSpace(), 245, 1, raw, sizeof raw - 1);
    EXPECT_EQ(std::string(raw), platform::AnsiToOem("10^aCaf\xE9 stories")) << "stored in the database code page";
    EXPECT_EQ(store.IsUnlocked(), 1) << "no lock stays behind";
  }
}

// A record that was not written gives the failure, never its MFN.
TEST_F(RecordStoreTest, AddRecordThatIsNotWrittenReturnsTheFailure) {
  for (bool lock : {false, true}) {
    SCOPED_TRACE(lock ? "with lock" : "without lock");
    const int rc = store.AddRecord("<245>10^aNo closing tag", lock);
    EXPECT_LT(rc, 0);
    const int handedOut = store.GetLastMfn();
    EXPECT_EQ(store.Read(handedOut, false), tyxo::kDeleted) << "the MFN handed out holds no record";
    EXPECT_EQ(store.IsUnlocked(), 1) << "its lock is released";
  }
}

// Another holder takes the lock of the MFN just handed out, so the unlocked write is refused.
int g_otherSpace = 0;
void LockHandedOutMfn(tyxo::WriteStep step) {
  if (step != tyxo::WriteStep::kMfnHandedOut || g_otherSpace == 0) return;
  TyxoControl control;
  TyxoReadControl(g_otherSpace, control);
  TyxoReadRecordLocked(g_otherSpace, 0, control.nextMfn - 1);
  g_otherSpace = 0;
}

TEST_F(RecordStoreTest, AddRecordWithoutLockReportsAFailedWrite) {
  CRecordStore other;
  ASSERT_EQ(other.Open(name), 1);
  g_otherSpace = other.GetSpace();
  tyxo::SetWriteStepHook(LockHandedOutMfn);
  const int rc = store.AddRecord("<245>10^aTitle</245>", false);
  tyxo::SetWriteStepHook(nullptr);
  EXPECT_EQ(rc, tyxo::kLocked);
  other.UnlockRecord();
  EXPECT_EQ(store.Read(1, false), tyxo::kDeleted) << "nothing was written under the MFN";
  other.Close();
}

TEST_F(RecordStoreTest, LockedAddRecordGivesUpOnADatabaseLockedForGood) {
  Add({"<1>one</1>"});
  std::atomic<bool> stop{false};
  {
    tyxo::LockSet holder(tmp.Path() + "/work.xrf");
    ASSERT_EQ(holder.LockDatabaseByte(tyxo::kLockBase), 0);
    EXPECT_EQ(store.AddRecord("<1>two</1>", true, &stop), tyxo::kBusy);
    EXPECT_EQ(store.GetLastMfn(), 1) << "nothing was added";
    EXPECT_EQ(store.IsUnlocked(), 0);
  }
  EXPECT_EQ(store.AddRecord("<1>two</1>", true, &stop), 2) << "once the lock is gone the addition goes through";
}

TEST_F(RecordStoreTest, ReadLastAndReadPreviousGoNewestFirst) {
  Add({"<1>a</1>", "<1>b</1>", "<1>c</1>"});
  EXPECT_EQ(store.ReadLast(0), 0);
  EXPECT_EQ(Get(store, 1), "c");
  EXPECT_EQ(store.Cursor(), 2);
  EXPECT_EQ(store.ReadPrevious(0), 0);
  EXPECT_EQ(Get(store, 1), "b");
  EXPECT_EQ(store.ReadPrevious(1), 0);
  EXPECT_EQ(Get(store, 1), "a");
  EXPECT_EQ(store.Cursor(), 0);
  EXPECT_EQ(store.IsUnlocked(), 0) << "lock 1 reads locked";
  EXPECT_LT(store.ReadPrevious(0), 0) << "below MFN 1 the listing ends";
  store.UnlockRecord();
}

TEST_F(RecordStoreTest, ResultCells) {
  struct Case {
    const char* text;
    std::vector<std::string> cells;  // columns 1 to 4
  };
  const Case cases[] = {
      {"<245>10^aTitle</245><110>2#^aBody</110><700>1#^aAdded</700><250>##^a2nd ed.</250><260>##^aParis</260>",
       {"2#^aBody", "10^aTitle", "##^a2nd ed.", "##^aParis"}},
      {"<700>1#^aAdded</700><246>1#^aOther title</246>", {"1#^aAdded", "1#^aOther title", "", ""}},
      {"<500>##^aNone of them</500>", {"", "", "", ""}},
  };
  for (const Case& c : cases) Add({c.text});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].text);
    ASSERT_EQ(store.ReadRecord(i + 1, 0), 0);
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(store.GetResultCell(col), cases[i].cells[col - 1]) << col;
  }
  EXPECT_EQ(CRecordStore::GetResultColumnCount(), 5);
  const std::vector<std::string> titles = {"[MFN]", "[100-700-10/11]", "[245/246]", "[250]", "[260]", "[260]"};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(CRecordStore::GetResultColumnTitle(col), titles[col]);
}

TEST_F(RecordStoreTest, SearchCells) {
  Add({"<1>17</1><2>20240105 101500</2><3>ti=whales</3><4>^aSRV1</4><4>^aSRV2</4><4>^aSRV3</4><5>10</5><6>@attr 1=4 whales</6>",
       "<1>18</1>"});
  ASSERT_EQ(store.ReadRecord(1, 0), 0);
  const std::vector<std::string> cells = {"17", "20240105 101500", "ti=whales", "3", "10", "@attr 1=4 whales"};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(store.GetSearchCell(col), cells[col]) << col;
  ASSERT_EQ(store.ReadRecord(2, 0), 0);
  EXPECT_EQ(store.GetSearchCell(3), "0") << "no field 4";
  EXPECT_EQ(store.GetSearchCell(2), "");
  EXPECT_EQ(CRecordStore::GetSearchColumnCount(), 6);
  const std::vector<std::string> titles = {"[#]", "[D]", "[Exp]", "[# Serv]", "[# Lim]", "[PQN Exp]", "[PQN Exp]"};
  for (int col = 0; col < 7; ++col) EXPECT_EQ(CRecordStore::GetSearchColumnTitle(col), titles[col]);
  EXPECT_EQ(CRecordStore::GetSearchStatusTag(), "7");
  EXPECT_EQ(CRecordStore::GetLeaderFieldTag(), "3000");
  EXPECT_EQ(CRecordStore::GetCopiedFlagTag(), "3001");
}

TEST_F(RecordStoreTest, SearchStatusColour) {
  struct Case {
    const char* text;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"<7>0</7>", 0xDDEDD7},  {"<7>1</7>", 0xD7D7FD}, {"<7>9</7>", 0x6666FF}, {"<7>5</7>", 0xEFE5E5},
      {"<7>done</7>", 0xDDEDD7}, {"<1>no status</1>", 0xDDEDD7},
  };
  for (const Case& c : cases) Add({c.text});
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(store.ReadRecord(i + 1, 0), 0);
    EXPECT_EQ(store.GetSearchStatusColour(), cases[i].colour) << cases[i].text;
  }
  // Red 255, green 102, blue 102 for status 9.
  EXPECT_EQ(CRecordStore::kStatusErrorColour & 0xFF, 255u);
  EXPECT_EQ((CRecordStore::kStatusErrorColour >> 8) & 0xFF, 102u);
  EXPECT_EQ((CRecordStore::kStatusErrorColour >> 16) & 0xFF, 102u);
}

// A read that fails leaves nothing of the field read before it in the cells.
TEST_F(RecordStoreTest, CellsNeverShowAnEarlierRead) {
  Add({"<7>9</7><100>1#^aWriter</100><245>10^aTitle</245>", "<500>##^aNothing else</500>"});
  ASSERT_EQ(store.ReadRecord(1, 0), 0);
  EXPECT_EQ(store.GetSearchStatusColour(), CRecordStore::kStatusErrorColour);
  EXPECT_EQ(store.GetResultCell(1), "1#^aWriter");
  ASSERT_EQ(store.ReadRecord(2, 0), 0);
  EXPECT_EQ(store.GetSearchStatusColour(), CRecordStore::kStatusDoneColour);
  EXPECT_EQ(store.GetResultCell(2), "");

  ASSERT_EQ(store.ReadRecord(1, 0), 0);
  EXPECT_EQ(store.GetResultCell(1), "1#^aWriter");
  CRecordStore copy = store;  // shares the space, keeps the field buffer
  TyxoDeleteSpace(store.GetSpace());
  EXPECT_EQ(copy.GetSearchStatusColour(), CRecordStore::kStatusDoneColour) << "the failed read counts as no status";
  EXPECT_EQ(copy.GetResultCell(1), "");
  EXPECT_EQ(copy.GetResultCell(2), "");
  EXPECT_EQ(copy.GetSearchCell(3), "");
}

struct CopyToCatalogueTest : RecordStoreTest {
  CTyxoDatabase catalogue;
  // Positions 5, 6, 7, 17 and 18: n, a, m, blank, a.
  static std::string Leader() { return "00000nam a2200000 a 4500"; }
  void SetUp() override {
    RecordStoreTest::SetUp();
    ASSERT_EQ(catalogue.Create(tmp.Path() + "/cat", false), 0);
    catalogue.ResetRecord(0);
    catalogue.AddField(500, "##^aStarted in the editor");
  }
  // The catalogue's working record, field by field in directory order.
  std::vector<std::pair<int, std::string>> Target() {
    std::vector<std::pair<int, std::string>> out;
    std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
    const std::vector<int> tags = Tags(catalogue);
    for (int pos = 1; pos <= static_cast<int>(tags.size()); ++pos) {
      buffer[0] = '\0';
      catalogue.GetFieldAt(0, pos, buffer.data(), CRecordStore::kFieldBufferSize - 1);
      out.emplace_back(tags[static_cast<std::size_t>(pos - 1)], buffer.data());
    }
    return out;
  }
};

TEST_F(CopyToCatalogueTest, LeaderPositionsBecomeLeaderFields) {
  Add({"<3000>" + Leader() + "</3000><3001>1</3001><245>10^aCaf\xE9</245><9010>^aREQ17</9010>",
       "<3000>00000nam</3000><245>10^aShort leader</245>", "<245>10^aNo leader</245>"});
  using Fields = std::vector<std::pair<int, std::string>>;
  struct Case {
    int mfn, ldr;
    Fields expected;
  };
  const std::string cafe = "10^aCaf\xE9";
  const Case cases[] = {
      {1, 900, {{500, "##^aStarted in the editor"}, {245, cafe}, {9010, "^aREQ17"}, {905, "n"}, {906, "a"}, {907, "m"}, {917, " "}, {918, "a"}}},
      {1, 9999, {{500, "##^aStarted in the editor"}, {245, cafe}, {9010, "^aREQ17"}}},
      {2, 1000, {{500, "##^aStarted in the editor"}, {245, "10^aShort leader"}, {1005, "n"}, {1006, "a"}, {1007, "m"}}},
      {3, 1000, {{500, "##^aStarted in the editor"}, {245, "10^aNo leader"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MFN " << c.mfn << ", leader base " << c.ldr);
    catalogue.ResetRecord(0);
    catalogue.AddField(500, "##^aStarted in the editor");
    EXPECT_EQ(store.CopyToCatalogue(c.mfn, catalogue, c.ldr), 0);
    EXPECT_EQ(Target(), c.expected);
  }
}

// A work record that cannot be read or dumped copies nothing, and the caller hears of it.
TEST_F(CopyToCatalogueTest, AFailedReadOrDumpCopiesNothing) {
  Add({"<245>10^aRead before</245>", "<245>10^aWithdrawn</245>", "<520>" + std::string(40000, 'x') + "</520>"});
  store.Read(2, true);
  store.MarkDeleted();
  store.Write(true);
  ASSERT_EQ(store.Read(1, false), 0) << "the store's current record is another one";
  for (int mfn : {4, 2, 3}) {
    SCOPED_TRACE(mfn);
    EXPECT_LT(store.CopyToCatalogue(mfn, catalogue, 900), 0);
    EXPECT_EQ(Target(), (std::vector<std::pair<int, std::string>>{{500, "##^aStarted in the editor"}}));
  }
}

TEST_F(RecordStoreTest, IsUnlockedSeesALockOfAnotherSpace) {
  Add({"<1>a</1>"});
  CRecordStore other;
  ASSERT_EQ(other.Open(name), 1);
  EXPECT_EQ(store.IsUnlocked(), 1);
  ASSERT_EQ(other.ReadRecord(1, 1), 0);
  EXPECT_EQ(store.IsUnlocked(), 0);
  EXPECT_EQ(store.ReadRecord(1, 1), tyxo::kLocked);
  other.UnlockRecord();
  EXPECT_EQ(store.IsUnlocked(), 1);
  other.Close();
  CRecordStore closed;
  EXPECT_EQ(closed.IsUnlocked(), 0) << "no control record";
}

TEST_F(RecordStoreTest, OpenMasterReadsWithoutTheIndex) {
  Add({"<1>a</1>"});
  CRecordStore reader;
  EXPECT_LT(reader.OpenMaster(tmp.Path() + "/missing"), 0);
  ASSERT_GE(reader.OpenMaster(name), 0);
  ASSERT_EQ(reader.ReadRecord(1, 0), 0);
  EXPECT_EQ(Get(reader, 1), "a");
  EXPECT_LT(reader.Search("a"), 1) << "no inverted file";
  reader.Close();
}

TEST_F(RecordStoreTest, IndexUpkeep) {
  ASSERT_EQ(store.EnsureFst(name, "1 0 v1"), 0);
  Add({"<1>whale</1>", "<1>shark</1>"});
  EXPECT_EQ(store.Search("whale"), 0) << "not indexed yet";
  EXPECT_GE(store.UpdateInvertedFile(1, store.GetLastMfn()), 0);
  EXPECT_EQ(store.Search("whale"), 1);
  EXPECT_EQ(store.ReindexAll(), 0);
  EXPECT_EQ(store.Search("shark"), 1);
  CRecordStore closed;
  EXPECT_EQ(closed.ReindexAll(), -1);
}

TEST(WorkFolder, IsCreatedPrivateOnDriveC) {
  testkit::TempFolder tmp;
  std::string problem = "left over";
  EXPECT_EQ(GetWorkFolder(&problem), "C:\\Temp\\");
  EXPECT_EQ(problem, "");
  struct stat st;
  ASSERT_EQ(::stat((tmp.DriveC() + "/Temp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(GetWorkFolder(&problem), "C:\\Temp\\");
  EXPECT_EQ(problem, "") << "an existing folder is used as it is";
}

TEST(WorkFolder, AnExistingFolderOfAnotherCaseIsUsed) {
  testkit::TempFolder tmp;
  std::filesystem::create_directories(tmp.DriveC() + "/temp");
  std::string problem;
  GetWorkFolder(&problem);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(std::filesystem::exists(tmp.DriveC() + "/Temp"));
}

TEST(WorkFolder, AFolderThatCannotBeMadeIsReported) {
  testkit::TempFolder tmp;
  tmp.Write("c/Temp", "a file in the way");
  std::string problem;
  EXPECT_EQ(GetWorkFolder(&problem), "C:\\Temp\\");
  EXPECT_NE(problem.find("C:\\Temp\\"), std::string::npos) << problem;
  // A drive C: mapped to a folder that does not exist.
  setenv("QUORVEL_DRIVE_C", (tmp.Path() + "/nowhere").c_str(), 1);
  GetWorkFolder(&problem);
  EXPECT_NE(problem.find("cannot be created"), std::string::npos) << problem;
}

}  // namespace
