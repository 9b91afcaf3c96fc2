/*
 * Checks the text rules of the shell: the window title, the five recent paths and the database
 * file names. The functions are called directly with literals, so no installation or dialog is
 * needed.
 */
#include "app/shell_rules.h"

#include <gtest/gtest.h>

TEST(WindowTitle, NameDashProfileAndLanguage) {
  EXPECT_EQ(MakeWindowTitle("books", "Full menus", "en"), "books - QUORVEL [Full menus : en]");
  EXPECT_EQ(MakeWindowTitle("", "Full menus", "en"), "QUORVEL [Full menus : en]");
  // An empty profile keeps the brackets and the colon, unlike an empty name, which drops its dash
  // as well.
  EXPECT_EQ(MakeWindowTitle("maps", "", "fr"), "maps - QUORVEL [ : fr]");
}

TEST(RecentList, NewPathsFillSlotsThenTheOldestIsDropped) {
  std::array<std::string, 5> slots;
  for (const char* p : {"a", "b", "c", "d", "e"}) EXPECT_TRUE(AddRecentPath(slots, p));
  EXPECT_FALSE(AddRecentPath(slots, "c")) << "a path already listed changes nothing";
  EXPECT_FALSE(AddRecentPath(slots, "e"));
  EXPECT_EQ(slots, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
  // With no slot free, the entries move down one place: "a" falls out and "f" takes index 4.
  EXPECT_TRUE(AddRecentPath(slots, "f")) << "the sixth database";
  EXPECT_EQ(slots, (std::array<std::string, 5>{"b", "c", "d", "e", "f"}));
  EXPECT_TRUE(AddRecentPath(slots, "B")) << "paths compare exactly";
  EXPECT_EQ(slots[4], "B");

  // A hole is filled where it stands, so nothing moves and "c" keeps its index.
  std::array<std::string, 5> holes = {"a", "", "c", "", ""};
  EXPECT_TRUE(AddRecentPath(holes, "x"));
  EXPECT_EQ(holes, (std::array<std::string, 5>{"a", "x", "c", "", ""})) << "the first empty slot";
}

TEST(DatabasePaths, MessageAndMenuDatabasesOfALanguage) {
  EXPECT_EQ(MessageDatabasePath("C:\\msg\\", "en"), "C:\\msg\\msen21.mst");
  EXPECT_EQ(MenuDatabasePath("C:\\menu\\", "fr", "11"), "C:\\menu\\mnfr11.mst");
}
