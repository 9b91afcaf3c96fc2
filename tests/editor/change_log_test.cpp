/*
 * Checks the exact text of a change-log line and the appending of entries to a log file, with the
 * times passed in so that no clock is involved.
 */
#include "editor/change_log.h"

#include <gtest/gtest.h>

#include "testkit.h"

TEST(ChangeLog, LineLayout) {
  platform::LocalTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 7;
  t.hour = 9;
  t.minute = 5;
  t.second = 4;
  ChangeLogEntry e = change_log::MakeEntry("BIBLIO", "Opened", 1, t);
  // Single digits are padded to two, so 9:05:04 on 7 March becomes 20260307 090504.
  EXPECT_EQ(change_log::Line("CAT01", e), "[CAT01];[BIBLIO];[Opened];[1];20260307 090504\r\n");
  EXPECT_EQ(e.user, "[user];");
}

TEST(ChangeLog, AppendsWithoutTruncatingAndFailsQuietly) {
  testkit::TempFolder tmp;
  tmp.Write("c/log.txt", "earlier line\r\n");
  platform::LocalTime t{2026, 12, 18, 23, 59, 58, 5};
  std::vector<ChangeLogEntry> entries = {change_log::MakeEntry("DEMO", "Updated", 15, t),
                                         change_log::MakeEntry("DEMO", "Deleted", 16, t)};
  // Both entries follow the existing line in the order of the vector.
  ASSERT_TRUE(change_log::Append("C:\\log.txt", "HOST", entries));
  EXPECT_EQ(tmp.Read("c/log.txt"),
            "earlier line\r\n[HOST];[DEMO];[Updated];[15];20261218 235958\r\n[HOST];[DEMO];[Deleted];[16];20261218 235958\r\n");
  // A missing drive and a missing folder are reported by the return value.
  EXPECT_FALSE(change_log::Append("Q:\\nowhere\\log.txt", "HOST", entries));
  EXPECT_FALSE(change_log::Append("C:\\no such folder\\log.txt", "HOST", entries));
}
