/*
 * Checks how database records are laid out in the flat message array: record m, field p lands at
 * index (m - 1) * 10 + p - 1, so r7c3 is at 62. Short, deleted or absent records leave empty
 * texts, and a reload through MessageTable keeps nothing of the earlier one.
 */
#include "app/message_loader.h"

#include <gtest/gtest.h>

namespace {

// n records of `fields` texts "r<mfn>c<position>".
std::vector<PositionalRecord> Records(int n, int fields) {
  std::vector<PositionalRecord> records;
  for (int mfn = 1; mfn <= n; ++mfn) {
    PositionalRecord r;
    for (int p = 1; p <= fields; ++p) r.fields.push_back("r" + std::to_string(mfn) + "c" + std::to_string(p));
    records.push_back(r);
  }
  return records;
}

}  // namespace

TEST(MessageTexts, RecordsFillRowsOfTen) {
  auto records = Records(60, 12);
  records[4].status = -603;  // deleted: row 4 stays empty
  records[6].fields.resize(3);
  auto texts = MessageTexts(records);
  EXPECT_EQ(texts[0], "r1c1");
  EXPECT_EQ(texts[9], "r1c10") << "the 11th and 12th fields are ignored";
  EXPECT_EQ(texts[10], "r2c1");
  for (int k = 40; k < 50; ++k) EXPECT_EQ(texts[static_cast<std::size_t>(k)], "") << k;
  EXPECT_EQ(texts[62], "r7c3");
  EXPECT_EQ(texts[63], "");
  EXPECT_EQ(texts[529], "r53c10") << "MFN 53 is the last row; MFNs 54 to 60 are ignored";
}

TEST(MessageTexts, AShorterDatabaseLeavesTheRestEmptyAfterAReload) {
  MessageTable table;
  // The full table goes in first, so leftovers would show from index 400 on after the shorter one.
  table.Assign(MessageTexts(Records(53, 10)));
  EXPECT_EQ(table.Text(529), "r53c10");
  table.Assign(MessageTexts(Records(40, 10)));
  EXPECT_EQ(table.Text(399), "r40c10");
  for (int k = 400; k < MessageTable::kCount; ++k) EXPECT_EQ(table.Text(k), "") << k;
}
