// The inverted file itself: opening without creating, creating and emptying, the journal.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/index/filesystem_kind.h"
#include "engine/index/index_db.h"
#include "engine/index/wal_checkpointer.h"
#include "index_test_support.h"

namespace {

using namespace indextest;
using tyxo::ix::kAbsent;
using tyxo::ix::kCorrupt;

// Checks the inverted file on disk: which calls may create it, which files are refused, how its
// write-ahead log is reused and what emptying does to a second space. SetInvertedFile only opens
// what exists, while CreateInvertedFile builds a new index or empties the present one. The tests
// look past the engine at the folder, the inode and the file through SQLite itself. FolderNames
// sorts its result because a directory is read in no fixed order, and two listings have to compare
// equal.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A file emptied in place keeps its inode; a new file renamed over the path would bring another.
ino_t Inode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

class IndexFile : public IndexTest {};

TEST_F(IndexFile, AnAbsentIndexIsReportedAndNoFileIsCreated) {
  WriteFst("1 0 v1\n");
  // Taken after the FST is written, so that only files made by the space would show up as a
  // difference.
  auto before = FolderNames(tmp.Path());
  // A space of its own, because Space() leaves an inverted file behind, as the next test relies
  // on.
  SpaceIndex s(SelectorCompiler());
  EXPECT_EQ(s.SetFst(Base() + ".fst"), 0);
  EXPECT_EQ(s.SetInvertedFile(Base() + ".ix"), kAbsent);
  source.Add(MakeRecord({{1, "abc"}}));
  // Nothing that reads or updates makes the file appear.
  EXPECT_LT(s.Search("ABC", source.NextMfn()), 0);
  // A failed search must not leave a count that looks like a result.
  EXPECT_EQ(s.HitCount(), 0);
  EXPECT_LT(s.SeekTerm(""), 0);
  EXPECT_LT(s.IndexRecord(source, 1), 0);
  EXPECT_LT(s.UpdateIndexRange(source, 1, 10), 0);
  EXPECT_EQ(FolderNames(tmp.Path()), before);
  // The path is kept, so creating can follow.
  EXPECT_EQ(s.CreateInvertedFile(), 0) << s.LastError();
  EXPECT_EQ(s.IndexRecord(source, 1), 0) << s.LastError();
  EXPECT_EQ(s.Search("abc", source.NextMfn()), 1);
}

TEST_F(IndexFile, LocalFilesUseWal) {
  WriteFst("1 0 v1\n");
  // Called for its effect: the read-only open below cannot create the file.
  Space();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((Base() + ".ix").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // SQLite records WAL mode in the database file, so a separate connection sees the mode the
  // engine chose.
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_FALSE(tyxo::ix::OnNetworkFilesystem(Base() + ".ix"));
}

TEST_F(IndexFile, TheWalIsCheckpointedInTheBackgroundAndStartsAfresh) {
  tyxo::ix::IndexDb db;
  std::string error;
  ASSERT_EQ(db.Create(Base() + ".ix", error), 0) << error;
  ASSERT_TRUE(db.UsesWal());
  const std::string wal = Base() + ".ix-wal";
  const std::string page(8000, 'x');
  auto commit = [&](int i) {
    tyxo::ix::Transaction t(db.Sql(), tyxo::ix::Transaction::kWrite);
    // Only 50 keys are used in turn, so the database stays small while the log grows. The number
    // at the end makes each value differ from the one it replaces.
    db.SetMeta(("k" + std::to_string(i % 50)).c_str(), page + std::to_string(i));
    t.Commit();
  };
  int i = 0;
  while (std::filesystem::file_size(wal) < 1100u * 8192u) commit(i++);
  // The log starts again from its beginning only once its content has been copied to the database,
  // so the checkpoint has to finish first.
  tyxo::ix::WaitForCheckpoints();
  auto size = std::filesystem::file_size(wal);
  // These commits write at least 200 * 8000 = 1600000 bytes, so appending them would clearly
  // enlarge the file.
  for (int k = 0; k < 200; ++k) commit(i++);
  // The commits after the checkpoint wrote at the start of the WAL again.
  EXPECT_EQ(std::filesystem::file_size(wal), size);
}

TEST(IndexFilesystem, NetworkFilesystemsAreToldApart) {
  struct Case {
    // 64 bits keep a value such as 0xFF534D42 positive; in a signed 32-bit type it would be
    // negative.
    std::int64_t type;
    bool network;
  } cases[] = {{0x6969, true},       {0xFF534D42, true}, {0xFE534D42, true}, {0x517B, true},
               {0xEF53, false},      {0x58465342, false}, {0x01021994, false}, {0x9123683E, false},
               {0x794C7630, false}};  // ext4, xfs, tmpfs, btrfs, overlayfs
  for (const auto& c : cases) EXPECT_EQ(tyxo::ix::IsNetworkFilesystemType(c.type), c.network) << std::hex << c.type;
}

TEST_F(IndexFile, AFileThatIsNoInvertedFileIsRefused) {
  WriteFst("1 0 v1\n");
  tmp.Write("db.ix", "these are not the droids\n");
  SpaceIndex s(SelectorCompiler());
  EXPECT_EQ(s.SetInvertedFile(Base() + ".ix"), kCorrupt);
  EXPECT_NE(s.LastError().find("db.ix"), std::string::npos) << s.LastError();
  // Creating empties an inverted file but refuses a foreign one, so a wrong path does not destroy
  // its content, as the next check shows.
  EXPECT_EQ(s.CreateInvertedFile(), kCorrupt);
  EXPECT_EQ(tmp.Read("db.ix"), "these are not the droids\n");

  // An empty file (a create that was cut short) is not an inverted file either, but creating
  // builds one in it.
  tmp.Write("db.ix", "");
  EXPECT_EQ(s.SetInvertedFile(Base() + ".ix"), kCorrupt);
  EXPECT_EQ(s.CreateInvertedFile(), 0) << s.LastError();
  EXPECT_EQ(s.SetInvertedFile(Base() + ".ix"), 0);
}

TEST_F(IndexFile, EmptyingWithAnotherSpaceOpenKeepsTheFileAndBothSpacesWorking) {
  WriteFst("1 0 v1\n");
  source.Add(MakeRecord({{1, "alpha"}}));
  source.Add(MakeRecord({{1, "beta"}}));
  IndexAll();
  auto other = NewSpace();
  // Makes the other space open and read the index before it is emptied.
  ASSERT_EQ(other->Search("alpha + beta", source.NextMfn()), 2);
  ASSERT_GT(other->SeekTerm("B"), 0);
  ino_t inode = Inode(Base() + ".ix");

  ASSERT_EQ(Space().CreateInvertedFile(), 0) << Space().LastError();
  // With a new file at the path, the other space would go on reading and writing the old one.
  EXPECT_EQ(Inode(Base() + ".ix"), inode);
  EXPECT_EQ(other->Search("alpha + beta", source.NextMfn()), 0);
  EXPECT_EQ(other->SeekTerm(""), tyxo::ix::kEndOfDictionary);
  EXPECT_EQ(other->PrevTerm(), tyxo::ix::kEndOfDictionary);

  // The other space indexes into the emptied file, and the first sees it.
  ASSERT_EQ(other->IndexRecord(source, 2), 0) << other->LastError();
  // Record 1 is still in the source but has not been indexed again, so only BETA is found.
  EXPECT_EQ(Find("alpha + beta"), (std::vector<int>{2}));
  EXPECT_EQ(Dictionary(), (std::vector<std::pair<std::string, int>>{{"BETA", 1}}));
}

}  // namespace
