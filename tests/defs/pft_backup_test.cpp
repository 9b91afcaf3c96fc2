// The print-format manager's backups: named beside the master file, copied back only when this
// run made both copies, kept when copying back fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "defs/pft_backup.h"
#include "pft_fixture.h"

using pft_fixture::PftFolder;

TEST(PftBackup, CompanionNames) {
  EXPECT_EQ(CPftBackup::MasterCopyPath("C:\\cat\\quorvel\\pft21.mst"), "C:\\cat\\quorvel\\pft21.ms~");
  EXPECT_EQ(CPftBackup::XrfPath("C:\\cat\\quorvel\\pft21.mst"), "C:\\cat\\quorvel\\pft21.xrf");
  EXPECT_EQ(CPftBackup::XrfCopyPath("C:\\cat\\quorvel\\pft21.mst"), "C:\\cat\\quorvel\\pft21.xr~");
}

TEST(PftBackup, RestorePutsBackTheBytesOfTheOpeningAndRemovesTheCopies) {
  PftFolder pft;
  const std::string mst = pft.Bytes(".mst"), xrf = pft.Bytes(".xrf");
  CPftBackup backup;
  ASSERT_EQ(backup.Take(pft_fixture::kPath), CPftBackup::Taken::kMade);
  EXPECT_EQ(pft.Bytes(".ms~"), mst);
  EXPECT_EQ(pft.Bytes(".xr~"), xrf);
  pft.tmp.Write(std::string(pft_fixture::kHostBase) + ".mst", "changed");
  pft.tmp.Write(std::string(pft_fixture::kHostBase) + ".xrf", "changed");
  EXPECT_TRUE(backup.Restore());
  EXPECT_EQ(pft.Bytes(".mst"), mst);
  EXPECT_EQ(pft.Bytes(".xrf"), xrf);
  EXPECT_FALSE(pft.AnyBackup());
}

// Copies an earlier run left behind are never copied over the database: not when the database
// did not exist at the opening, not when this run's copy failed.
TEST(PftBackup, OnlyThisRunsCopiesAreRestored) {
  {
    testkit::TempFolder tmp;
    tmp.Write("c/pft/pft21.ms~", "stale");
    tmp.Write("c/pft/pft21.xr~", "stale");
    CPftBackup backup;
    EXPECT_EQ(backup.Take(pft_fixture::kPath), CPftBackup::Taken::kNone);
    EXPECT_TRUE(backup.Restore());
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "/c/pft/pft21.mst"));
    EXPECT_EQ(tmp.Read("c/pft/pft21.ms~"), "stale");
  }
  {
    PftFolder pft;
    const std::string mst = pft.Bytes(".mst");
    pft.tmp.Write(std::string(pft_fixture::kHostBase) + ".ms~", "stale");
    std::filesystem::create_directory(pft.Host(".xr~"));  // the copy of the xrf cannot be made
    CPftBackup backup;
    EXPECT_EQ(backup.Take(pft_fixture::kPath), CPftBackup::Taken::kFailed);
    EXPECT_FALSE(backup.Made());
    EXPECT_TRUE(backup.Restore());
    EXPECT_EQ(pft.Bytes(".mst"), mst);
  }
}

TEST(PftBackup, AFailedRestoreKeepsTheCopies) {
  PftFolder pft;
  const std::string xrf = pft.Bytes(".xrf");
  CPftBackup backup;
  ASSERT_EQ(backup.Take(pft_fixture::kPath), CPftBackup::Taken::kMade);
  std::filesystem::remove(pft.Host(".ms~"));
  EXPECT_FALSE(backup.Restore());
  EXPECT_EQ(pft.Bytes(".xr~"), xrf);
}

TEST(PftBackup, DiscardRemovesBothCopies) {
  PftFolder pft;
  CPftBackup backup;
  ASSERT_EQ(backup.Take(pft_fixture::kPath), CPftBackup::Taken::kMade);
  backup.Discard();
  EXPECT_FALSE(pft.AnyBackup());
  EXPECT_FALSE(backup.Made());
}
