// The inverted file when it is damaged, interrupted, rebuilt while others write, or searched with
// expressions built to exhaust the engine.
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/check_index.h"
#include "engine_fixture.h"
#include "process_kit.h"

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

// Drives the engine through its public calls while its inverted file is killed mid-build, damaged,
// locked by another connection or searched with huge expressions. SetUp makes an empty database
// and a field selection file; a test then fills records, attaches the inverted file with Name and
// builds it with a reindex, in that order. Damage is done behind the engine's back, by SQL or raw
// bytes on the .ix file, and the check by base path and a search through a space judge the result.
struct IndexReliability : EngineFixture {
  int db = 0;

  void SetUp() override {
    EngineFixture::SetUp();
    db = CreateDb();
    tmp.Write("db.fst", "1 4 v245\n");
  }
  // The status of TyxoSetInvertedFile is not asserted, since the .ix file may not exist yet or may
  // be damaged when a test calls this.
  void Name(int space) {
    ASSERT_EQ(TyxoSetFst(space, "@" + Base()), 0) << TyxoLastMessage(space);
    TyxoSetInvertedFile(space, Base());
  }
  // Records count from 1 and alternate odd and even, so an even number of them gives each word
  // exactly half: 3000 records give 1500 with "odd".
  void Fill(int records) {
    TyxoSetAppOption(app, 1);
    for (int i = 1; i <= records; ++i) Add(db, {{245, "title " + std::to_string(i) + (i % 2 ? " odd" : " even")}});
    ASSERT_EQ(TyxoSetAppOption(app, 0), 0);
  }
  static int Search(int space, const std::string& expression) {
    TyxoSearchHeader header;
    return TyxoSearch(space, expression, header);
  }
  void Sql(const std::string& statement) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open((Base() + ".ix").c_str(), &c), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(c, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
    sqlite3_close(c);
  }
  tyxo::ix::IndexCheckReport Check() {
    tyxo::ix::IndexCheckReport r;
    EXPECT_TRUE(tyxo::CheckIndexOfDatabase(Base(), r));
    return r;
  }
};

TEST_F(IndexReliability, AnInterruptedFirstReindexLeavesAFileThatSaysItIsIncomplete) {
  Fill(3000);
  // The delays aim at different stages of the build, but timing varies between machines, so the
  // branches below accept whichever stage the kill hit, including a finished build.
  for (int delay : {2, 8, 20, 60}) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    // Without the file each round is a first build, with no older index to fall back on.
    fs::remove(Base() + ".ix");
    const pid_t child = Fork([this] {
      const int s = TyxoNewSpace(TyxoNewApplication());
      if (TyxoSetMasterFile(s, Base()) != 0) return 2;
      Name(s);
      return TyxoReindexRange(s, 1, 9999999) == 0 ? 0 : 3;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    // The child is reaped before the file is looked at, so nothing writes to it any more. The exit
    // status is ignored, because the child may have finished before the signal.
    Wait(child);
    const int s = OpenDb();
    Name(s);
    const int n = Search(s, "ODD");
    if (!fs::exists(Base() + ".ix")) {
      EXPECT_EQ(n, tyxo::kCannotOpen) << "killed before the file was made";
    } else if (n < 0) {
      // Marked incomplete, or killed before even the empty schema was in.
      EXPECT_EQ(n, tyxo::kCorrupt);
      EXPECT_NE(TyxoLastMessage(s).find("reindex"), std::string::npos) << TyxoLastMessage(s);
      EXPECT_FALSE(Check().errors.empty());
    } else {
      // A partial count is the one outcome never accepted: the search either fails or finds all
      // 1500.
      EXPECT_EQ(n, 1500) << "an index that answers is the whole one: " << TyxoLastMessage(s);
    }
    // The next rebuild completes it.
    ASSERT_EQ(TyxoReindexRange(s, 1, 9999999), 0) << TyxoLastMessage(s);
    EXPECT_EQ(Search(s, "ODD"), 1500);
    TyxoDeleteSpace(s);
  }
  // An empty index as today's engine makes it (no mark) is complete and empty.
  fs::remove(Base() + ".ix");
  Name(db);
  ASSERT_EQ(TyxoCreateInvertedFile(db), 0);
  EXPECT_EQ(Search(db, "ODD"), 0) << TyxoLastMessage(db);
}

TEST_F(IndexReliability, ADamagedInvertedFileIsFoundByTheCheckAndRebuiltByAReindex) {
  Fill(200);
  Name(db);
  ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0) << TyxoLastMessage(db);
  // The baseline must be free of errors, so that those found later come from the damage done in
  // the loop.
  auto sound = Check();
  EXPECT_TRUE(sound.errors.empty()) << sound.errors[0];
  EXPECT_EQ(sound.records, 200);

  const std::string kinds[] = {"postings of a term gone", "a term list changed", "a hash changed", "garbage",
                               "pages overwritten"};
  for (const std::string& how : kinds) {
    SCOPED_TRACE(how);
    TyxoSetInvertedFile(db, "");
    if (how == "postings of a term gone") Sql("DELETE FROM postings WHERE id = (SELECT id FROM terms WHERE term = CAST('EVEN' AS BLOB))");
    // Record 1 is odd and record 2 is even, so record 1 now claims terms whose postings don't name
    // it.
    if (how == "a term list changed") Sql("UPDATE records SET terms = (SELECT terms FROM records WHERE mfn = 2) WHERE mfn = 1");
    if (how == "a hash changed") Sql("UPDATE records SET hash = hash + 1 WHERE mfn = 7");
    if (how == "garbage") {
      // The side files go too, since SQLite could otherwise read pages from a leftover log in
      // place of the garbage.
      fs::remove(Base() + ".ix-wal");
      fs::remove(Base() + ".ix-shm");
      std::ofstream(Base() + ".ix", std::ios::binary | std::ios::trunc) << std::string(20000, '\x5a');
    }
    if (how == "pages overwritten") {
      // Moves all pages from the write-ahead log into the main file; otherwise a newer copy in the
      // log could hide the page overwritten below.
      Sql("PRAGMA wal_checkpoint(TRUNCATE)");
      std::fstream f(Base() + ".ix", std::ios::binary | std::ios::in | std::ios::out);
      const auto size = fs::file_size(Base() + ".ix");
      ASSERT_GT(size, 3 * 8192u);
      // Rounds the middle of the file down to a multiple of 8192: a size of 90112 gives 45056,
      // then 40960. The size asserted above keeps the offset at 8192 or more, so the SQLite header
      // at the start stays intact.
      f.seekp(static_cast<std::streamoff>(size / 2 / 8192 * 8192));
      f << std::string(8192, '\x7f');
    }
    const auto damaged = Check();
    EXPECT_FALSE(damaged.errors.empty()) << "the check missed it";
    // The damaged file is attached again first, so the rebuild has to replace it as it stands.
    Name(db);
    ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0) << TyxoLastMessage(db);
    EXPECT_EQ(Search(db, "EVEN"), 100) << TyxoLastMessage(db);
    const auto rebuilt = Check();
    EXPECT_TRUE(rebuilt.errors.empty()) << rebuilt.errors[0];
  }
  // A record changed since it was indexed is only a note.
  ASSERT_EQ(TyxoReadRecord(db, 0, 3), 0);
  // The write leaves the index behind the master file, which the check reports as a note and not
  // as damage.
  TyxoReplaceField(db, 0, 245, 1, "changed");
  ASSERT_EQ(TyxoWriteRecordUnlock(db, 0), 0);
  const auto later = Check();
  EXPECT_TRUE(later.errors.empty()) << later.errors[0];
  ASSERT_EQ(later.notes.size(), 1u);
  EXPECT_NE(later.notes[0].find("1 records changed"), std::string::npos) << later.notes[0];
}

TEST_F(IndexReliability, RecordsAreAddedDuringAFullReindexAndIndexedRightAfterIt) {
  Fill(50);
  Name(db);
  ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0);
  // Another connection holds the inverted file's write lock: the rebuild waits inside it.
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((Base() + ".ix").c_str(), &blocker), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, not at the first write, so the rebuild started next is
  // sure to find it taken.
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The space db belongs to the other thread until rebuild.get() returns; the main thread works
  // through writer meanwhile.
  auto rebuild = std::async(std::launch::async, [&] { return TyxoReindexRange(db, 1, 9999999); });
  const int writer = OpenDb();
  TyxoControl control;
  // Waits up to three seconds for the rebuild to show its lock, since the other thread may not
  // have started yet.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
       TyxoReadControl(writer, control) == 0 && control.exclusiveLock == 0 && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GT(control.exclusiveLock, 0) << "the rebuild shows in word 8";
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    const int mfn = TyxoNewRecord(writer, 0);
    ASSERT_GT(mfn, 0) << TyxoLastMessage(writer);
    TyxoAddField(writer, 0, 245, "added meanwhile");
    ASSERT_EQ(TyxoWriteRecord(writer, 0), 0) << TyxoLastMessage(writer);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the writes waited for the rebuild";
  ASSERT_EQ(TyxoReadControl(writer, control), 0);
  // The lock is still shown after the last write, so all twenty writes fell inside the rebuild.
  EXPECT_GT(control.exclusiveLock, 0) << "the rebuild was still running";
  // The lock has to go before rebuild.get(), which would otherwise wait for a rebuild that this
  // thread itself holds up.
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  ASSERT_EQ(rebuild.get(), 0) << TyxoLastMessage(db);
  // The writer space was never given an inverted file, so these records can only have come into
  // the index through the rebuild.
  EXPECT_EQ(Search(db, "MEANWHILE"), 20);
  EXPECT_EQ(Search(db, "TITLE"), 50);
  TyxoDeleteSpace(writer);
}

TEST_F(IndexReliability, SearchesOfTenThousandOperandsAnswerAndPrefixWorkIsBounded) {
  Fill(30);
  Name(db);
  ASSERT_EQ(TyxoReindexRange(db, 1, 9999999), 0);
  // Joins n copies of a term: ODD, + and 3 give ODD+ODD+ODD.
  auto chain = [](const std::string& term, const char* op, int n) {
    std::string e = term;
    for (int i = 1; i < n; ++i) e += op + term;
    return e;
  };
  EXPECT_EQ(Search(db, chain("ODD", "+", 10000)), 15);
  EXPECT_EQ(Search(db, chain("TITLE", "*", 10000)), 30);
  // With an empty operator the copies carry their own ^, giving TITLE^EVEN^EVEN and so on: 10,000
  // operands, and 30 records less the 15 even ones.
  EXPECT_EQ(Search(db, "TITLE" + chain("^EVEN", "", 9999)), 15);
  EXPECT_EQ(Search(db, chain("(ODD)", "+", 5000)), 15);
  EXPECT_EQ(Search(db, chain("ODD", "+", 10001)), tyxo::kFormatSyntax) << "the parser's bound";
  // One prefix, the whole dictionary included, answers; many may not go past the bound.
  EXPECT_EQ(Search(db, "$"), 30);
  EXPECT_EQ(Search(db, chain("T$", "+", 50)), 30);
  // The operand count is still within the parser's bound, so the refusal comes from the prefix
  // work alone.
  const int many = Search(db, chain("$", "+", 10000));
  EXPECT_EQ(many, -104) << "10,000 prefixes over the whole dictionary";
  EXPECT_NE(TyxoLastMessage(db).find("prefix"), std::string::npos) << TyxoLastMessage(db);
  EXPECT_EQ(Search(db, "EVEN"), 15) << "the space searches on after it";
}

}  // namespace
