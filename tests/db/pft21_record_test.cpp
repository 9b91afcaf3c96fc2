#include "db/pft21_record.h"

#include <gtest/gtest.h>

TEST(Pft21Record, References) {
  EXPECT_EQ(StoredFormatReference("@CHECK245"), "CHECK245");
  EXPECT_EQ(StoredFormatReference("@"), "");
  EXPECT_EQ(StoredFormatReference("v245 '@x'"), std::nullopt);
  EXPECT_EQ(StoredFormatReference(" @CHECK"), std::nullopt);
  EXPECT_EQ(StoredFormatReference(""), std::nullopt);
}

TEST(Pft21Record, NamesMatchInAnyCase) {
  // Two formats whose names differ only in case; keys are upper-cased as the list holds them.
  std::vector<KeyMfn> formats = {{StoredFormatKey("Check245"), 4}, {StoredFormatKey("CHECK245"), 7},
                                 {StoredFormatKey("short"), 9}};
  struct Case {
    const char* name;
    int mfn;
  } cases[] = {{"CHECK245", 4}, {"check245", 4}, {"Check245", 4}, {"SHORT", 9}, {"Short", 9}, {"CHECK24", 0},
               {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindStoredFormat(formats, c.name), c.mfn) << c.name;
  // Database (CP850) letters fold with the engine's table: "é" 0x82 and "É" 0x90.
  EXPECT_EQ(FindStoredFormat({{StoredFormatKey("r\x82sum\x82"), 3}}, "R\x90SUM\x90"), 3);
}
