// The print-format manager's database work: what it lists, and what each change writes or
// reports when it cannot.
#include <gtest/gtest.h>

#include "db/database.h"
#include "defs/pft_store.h"
#include "engine/status.h"
#include "pft_fixture.h"

using pft_fixture::PftFolder;

namespace {

std::vector<std::string> Names(const CPftStore& store) {
  std::vector<std::string> out;
  for (const auto& f : store.Formats()) out.push_back(f.name);
  return out;
}

struct OpenStore {
  OpenStore() {
    store.SetPath(pft_fixture::kPath);
    store.Open();
    store.Load();
  }
  ~OpenStore() { store.Close(); }
  CPftStore store;
};

}  // namespace

// Deleted records and records without a name are left out; names keep their case; scripts keep
// their CR LF line ends.
TEST(PftStore, ListsNamedLiveRecordsInMfnOrder) {
  PftFolder pft;
  OpenStore s;
  EXPECT_EQ(Names(s.store), (std::vector<std::string>{"zeta", "Alpha", "mid", "alpha"}));
  ASSERT_NE(s.store.Find("Alpha"), nullptr);
  EXPECT_EQ(s.store.Find("Alpha")->script, "'a'/\r\n'second line'");
  EXPECT_EQ(s.store.Find("alpha")->script, "'lower'");
  EXPECT_EQ(s.store.Find("ALPHA"), nullptr);
}

TEST(PftStore, ARecordLockedElsewhereIsNotListed) {
  PftFolder pft;
  CTyxoDatabase other;
  other.Open(pft_fixture::kPath);
  ASSERT_EQ(other.Read(5, true), 0);
  OpenStore s;
  EXPECT_EQ(Names(s.store), (std::vector<std::string>{"zeta", "Alpha", "alpha"}));
  other.Close();
}

TEST(PftStore, AddWritesUnderTheNextMfnAndChangesAreWrittenAtOnce) {
  PftFolder pft;
  OpenStore s;
  ASSERT_TRUE(s.store.Add("NEW", "'n'\r\n'two'").Written());
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 300), "NEW");
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'n'\r\n'two'");
  ASSERT_TRUE(s.store.ReplaceScript("NEW", "'changed'").Written());
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 7, 301), "'changed'");
  EXPECT_EQ(s.store.Find("NEW")->script, "'changed'");
  ASSERT_TRUE(s.store.Remove("NEW").Written());
  EXPECT_EQ(s.store.Find("NEW"), nullptr);
  CTyxoDatabase other;
  other.Open(pft_fixture::kPath);
  EXPECT_EQ(other.Read(7, false), tyxo::kDeleted);
  EXPECT_EQ(other.GetLastMfn(), 7);
  other.Close();
}

// A format deleted by another holder is not found; a record locked by another holder refuses the
// edit's write (the delete does not take a locked record); neither changes the list.
TEST(PftStore, ChangesThatCannotBeWrittenSaySo) {
  PftFolder pft;
  OpenStore s;
  CTyxoDatabase other;
  other.Open(pft_fixture::kPath);
  ASSERT_EQ(other.Read(1, true), 0);
  other.MarkDeleted();
  ASSERT_EQ(other.Write(true), 0);
  EXPECT_EQ(s.store.ReplaceScript("zeta", "'z2'").kind, CPftStore::Outcome::kNotFound);
  EXPECT_EQ(s.store.Remove("zeta").kind, CPftStore::Outcome::kNotFound);
  EXPECT_EQ(s.store.Find("zeta")->script, "'z'");

  ASSERT_EQ(other.Read(2, true), 0);
  const CPftStore::Outcome refused = s.store.ReplaceScript("Alpha", "'a2'");
  EXPECT_EQ(refused.kind, CPftStore::Outcome::kRefused);
  EXPECT_EQ(refused.status, tyxo::kLocked);
  EXPECT_EQ(s.store.Find("Alpha")->script, "'a'/\r\n'second line'");
  EXPECT_EQ(s.store.Remove("Alpha").kind, CPftStore::Outcome::kNotFound);
  EXPECT_NE(s.store.Find("Alpha"), nullptr);
  other.Close();
  EXPECT_EQ(fixture::FieldOnDisk(pft_fixture::kPath, 2, 301), "'a'/\r\n'second line'");
}

TEST(PftStore, AddToAMissingDatabaseIsRefused) {
  testkit::TempFolder tmp;
  CPftStore store;
  store.SetPath(pft_fixture::kPath);
  store.Open();
  store.Load();
  EXPECT_TRUE(store.Formats().empty());
  EXPECT_EQ(store.Add("NEW", "'n'").kind, CPftStore::Outcome::kRefused);
  EXPECT_TRUE(store.Formats().empty());
  store.Close();
}

// A script longer than the usual field buffer is read and written whole.
TEST(PftStore, LongScriptsAreReadWhole) {
  PftFolder pft;
  const std::string script = "'" + std::string(40000, 'x') + "'";
  {
    OpenStore s;
    ASSERT_TRUE(s.store.Add("LONG", script).Written());
  }
  OpenStore s;
  ASSERT_NE(s.store.Find("LONG"), nullptr);
  EXPECT_EQ(s.store.Find("LONG")->script, script);
}
