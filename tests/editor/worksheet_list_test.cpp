#include "editor/worksheet_list.h"

#include <gtest/gtest.h>

using worksheet_list::Items;

// The entry for no worksheet stays first even where its text would sort after a name.
TEST(WorksheetList, NoWorksheetEntryStaysFirst) {
  EXPECT_EQ(Items({"music", "BOOKS", "Brief", "!ALL"}, "(no worksheet)"),
            (std::vector<std::string>{"(no worksheet)", "!ALL", "BOOKS", "Brief", "music"}));
  EXPECT_EQ(Items({"AUDIO", "zines"}, "~none"), (std::vector<std::string>{"~none", "AUDIO", "zines"}));
  EXPECT_EQ(Items({}, "(none)"), (std::vector<std::string>{"(none)"}));
}

TEST(WorksheetList, WkstMatchesUpperCasedAndLastWins) {
  std::vector<std::string> items = {"(no worksheet)", "Books", "BOOKS", "\xE9tudes", "Music"};
  EXPECT_EQ(worksheet_list::WkstPosition(items, "BOOKS"), 2);
  EXPECT_EQ(worksheet_list::WkstPosition(items, "\xC9TUDES"), 3);  // Windows-1252 upper case
  EXPECT_EQ(worksheet_list::WkstPosition(items, "MAPS"), 0);
  EXPECT_EQ(worksheet_list::WkstPosition(items, "(NO WORKSHEET)"), 0);
  EXPECT_EQ(worksheet_list::WkstPosition(items, ""), 0);
}

TEST(WorksheetList, ChosenNameFromPositionOne) {
  std::vector<std::string> items = {"BOOKS", "BOOKS", "MUSIC"};  // an entry for no worksheet named like one
  EXPECT_EQ(worksheet_list::ChosenPosition(items, "BOOKS"), 1);
  EXPECT_EQ(worksheet_list::ChosenPosition(items, "MUSIC"), 2);
  EXPECT_EQ(worksheet_list::ChosenPosition(items, "music"), -1);
  EXPECT_EQ(worksheet_list::ChosenPosition(items, ""), -1);
}
