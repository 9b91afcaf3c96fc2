// Verifying a database and rebuilding its cross-reference file from the master file.
#include <filesystem>
#include <fstream>

#include "engine/check.h"
#include "engine/file_format.h"
#include "engine_fixture.h"

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

// Equality covers the next MFN and the status and fields of the records, so a state before damage
// and one after repair compare in a single step.
struct Snapshot {
  int nextMfn = 0;
  std::vector<std::pair<int, Fields>> records;  // status and fields by MFN
  bool operator==(const Snapshot&) const = default;
};

// Builds a database with the cases a check must tell apart: MFN 1 and 8 active with one version, 2
// deleted, 3 and 5 to 7 never written, and 4 active with two versions.
struct CheckTest : EngineFixture {
  void SetUp() override {
    EngineFixture::SetUp();
    const int s = CreateDb();
    Add(s, {{245, "one"}});                       // 1
    Add(s, {{245, "two"}}, true);                 // 2, deleted
    ASSERT_EQ(TyxoNewRecord(s, 0), 3);            // 3, never written
    Add(s, {{245, "four, first"}});               // 4
    ASSERT_EQ(TyxoReadRecord(s, 0, 4), 0);
    TyxoReplaceField(s, 0, 245, 1, "four, second");
    ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
    TyxoResetRecord(s, 0);
    TyxoAddField(s, 0, 245, "eight");
    TyxoUpdateFields(s, 0, "=8");                 // 5..7 skipped
    ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
    // The tests read and overwrite the files directly, so the space that has them open is released
    // first.
    TyxoDeleteSpace(s);
  }
  Snapshot Take() {
    Snapshot snap;
    const int s = OpenDb();
    snap.nextMfn = NextMfn(s);
    for (int mfn = 1; mfn < snap.nextMfn; ++mfn) {
      const int status = TyxoReadRecord(s, 0, mfn);
      // A record is entered even when its read fails, with the status that came back, so the index
      // is the MFN less one: records[3] is MFN 4.
      snap.records.emplace_back(status, AllFields(s));
    }
    TyxoDeleteSpace(s);
    return snap;
  }
  std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
};

TEST_F(CheckTest, ASoundDatabasePassesWithItsFigures) {
  const auto r = tyxo::CheckDatabase(Base(), false);
  ASSERT_TRUE(r.Ok()) << r.errors[0];
  // Next MFN 9 leaves 1 to 8: active 1, 4 and 8, deleted 2, never written 3, 5, 6 and 7. The five
  // versions are one for each of 1, 2 and 8 and two for 4.
  EXPECT_EQ(r.nextMfn, 9);
  EXPECT_EQ(r.active, 3);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.neverWritten, 4);
  EXPECT_EQ(r.versions, 5);
  EXPECT_TRUE(r.notes.empty());
  EXPECT_FALSE(r.repaired);
}

TEST_F(CheckTest, RepairRebuildsAMissingOrForeignCrossReferenceFile) {
  const Snapshot before = Take();
  // Makes sure that the state to restore holds the later version of MFN 4, since the master file
  // contains both and a rebuild has to choose.
  ASSERT_EQ(before.records[3].second, (Fields{{245, "four, second"}}));
  const int other = CreateDb("other");
  Add(other, {{1, "elsewhere"}});
  TyxoDeleteSpace(other);
  for (const std::string how : {"missing", "foreign", "damaged"}) {
    SCOPED_TRACE(how);
    const std::string xrf = Base() + ".xrf";
    if (how == "missing") fs::remove(xrf);
    if (how == "foreign") fs::copy_file(Base("other") + ".xrf", xrf, fs::copy_options::overwrite_existing);
    if (how == "damaged") Put(xrf, "not a cross-reference file");
    // A check without repair comes first: it has to report the damage and point to the repair
    // option.
    const auto broken = tyxo::CheckDatabase(Base(), false);
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.errors[0].find("--repair"), std::string::npos) << broken.errors[0];
    const auto repaired = tyxo::CheckDatabase(Base(), true);
    EXPECT_TRUE(repaired.Ok()) << repaired.errors[0];
    EXPECT_TRUE(repaired.repaired);
    EXPECT_EQ(Take(), before);
  }
}

TEST_F(CheckTest, RepairKeepsSoundEntriesAndMendsDamagedOnes) {
  const Snapshot before = Take();
  std::string xrf = Bytes(Base() + ".xrf");
  // The entry of MFN 1 (after the 64-byte header; its offset in the first 6 bytes) points nowhere.
  xrf[64 + 5] = '\x7f';
  Put(Base() + ".xrf", xrf);
  const auto broken = tyxo::CheckDatabase(Base(), false);
  // Exactly one error, so a bad entry does not put the others in doubt.
  ASSERT_EQ(broken.errors.size(), 1u);
  EXPECT_NE(broken.errors[0].find("MFN 1"), std::string::npos);
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), true).Ok());
  EXPECT_EQ(Take(), before);
}

TEST_F(CheckTest, AVersionWrittenButNeverReferencedIsANoteAndStaysUnreferenced) {
  const std::string xrf = Bytes(Base() + ".xrf");
  const int s = OpenDb();
  ASSERT_EQ(TyxoReadRecord(s, 0, 1), 0);
  TyxoReplaceField(s, 0, 245, 1, "one, unacknowledged");
  ASSERT_EQ(TyxoWriteRecord(s, 0), 0);
  TyxoDeleteSpace(s);
  // The old entry of MFN 1 refers to the first version again, while the newer one remains in the
  // master file.
  Put(Base() + ".xrf", xrf);  // as if the process died before the entry was written
  const auto r = tyxo::CheckDatabase(Base(), false);
  ASSERT_TRUE(r.Ok());
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].find("MFN 1"), std::string::npos) << r.notes[0];
  EXPECT_TRUE(tyxo::CheckDatabase(Base(), true).Ok());
  const int t = OpenDb();
  ASSERT_EQ(TyxoReadRecord(t, 0, 1), 0);
  // Repair keeps an entry that is sound, so the later version does not take over as it would for
  // MFN 4 in a full rebuild.
  EXPECT_EQ(Field(t, 245), "one");
}

TEST_F(CheckTest, RepairMendsTheHeaderOfTheMasterFile) {
  const Snapshot before = Take();
  std::string mst = Bytes(Base() + ".mst");
  // A next MFN below the versions in the file.
  tyxo::layout::MstHeader h;
  ASSERT_TRUE(tyxo::layout::DecodeMstHeader(reinterpret_cast<const std::uint8_t*>(mst.data()), mst.size(), h));
  // Now MFN 4 and 8 lie beyond the next MFN, though the header itself still decodes.
  h.nextMfn = 3;
  const auto low = tyxo::layout::EncodeMstHeader(h);
  // The header takes 64 bytes; what follows is put back unchanged, so the records stay where the
  // cross-reference file expects them.
  Put(Base() + ".mst", std::string(low.begin(), low.end()) + mst.substr(64));
  auto r = tyxo::CheckDatabase(Base(), false);
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.errors.back().find("past the next MFN"), std::string::npos) << r.errors.back();
  ASSERT_TRUE(tyxo::CheckDatabase(Base(), true).Ok());
  EXPECT_EQ(Take(), before);

  // A damaged header: rebuilt, with the id of the cross-reference file.
  mst = Bytes(Base() + ".mst");
  // Flipping one bit changes the byte whatever its value was. The file was read again after the
  // first repair, so this is its only damage.
  mst[20] = static_cast<char>(mst[20] ^ 1);
  Put(Base() + ".mst", mst);
  ASSERT_FALSE(tyxo::CheckDatabase(Base(), false).Ok());
  r = tyxo::CheckDatabase(Base(), true);
  ASSERT_TRUE(r.Ok()) << r.errors[0];
  // The last version belongs to MFN 8, so the rebuilt header must give 9 again.
  EXPECT_EQ(Take(), before) << "every record is back; the next MFN follows the last version";
}

}  // namespace
