/*
 * Checks the three helpers behind the search window's display field: reading the tag from a list
 * item, listing the field definitions of a catalogue, and turning a record's field into grid text.
 * Each test that needs data builds its own catalogue with fixture::Catalog. HitDisplayText works
 * on the record the database object currently holds, so Open and Read come first.
 */
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "db/database.h"
#include "search/display_field.h"

namespace {

// Leading zeros drop out, an item without a dash is read whole, and an item without digits gives
// 0.
TEST(DisplayField, TagIsTheNumberBeforeTheDash) {
  const std::pair<const char*, int> cases[] = {
      {"245 - Title statement", 245},
      {"1006 - Leader/06 Type of record", 1006},  // four digits, not 100
      {"3000 - Leader of an imported record", 3000},
      {"001 - Control number", 1},
      {"20 - ISBN", 20},
      {"650", 650},
      {" - no tag", 0},
      {"", 0},
  };
  for (const auto& [item, tag] : cases) EXPECT_EQ(DisplayFieldTag(item), tag) << item;
}

TEST(DisplayField, ItemsOfEveryDefinitionInMfnOrder) {
  fixture::Catalog cat;
  // A deleted definition is listed too.
  CTyxoDatabase fdt;
  ASSERT_EQ(fdt.Open("C:\\cat\\biblio\\quorvel\\fdt21.mst"), 1);
  // MFNs start at 1, so record 3 is the definition expected at items[2] below; it must keep its
  // place although marked deleted.
  ASSERT_EQ(fdt.Read(3, true), 0);
  fdt.MarkDeleted();
  fdt.Write(true);
  fdt.Close();

  const std::vector<std::string> items = ReadDisplayFields("C:\\cat\\biblio\\quorvel\\fdt21.mst");
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "1006 - Leader/06 Type of record");
  EXPECT_EQ(items[2], "005 - Latest transaction");
  EXPECT_EQ(items[7], "245 - Title statement");
  EXPECT_EQ(items[11], "3000 - Leader of an imported record");
  // A database that cannot be opened gives an empty list.
  EXPECT_TRUE(ReadDisplayFields("C:\\cat\\biblio\\quorvel\\missing.mst").empty());
}

TEST(DisplayField, SubfieldDelimitersBecomeSemicolons) {
  fixture::Catalog cat("245 10^aMoby Dick :^bor the whale^\n500 ##^aNote\n\n");
  CTyxoDatabase db;
  ASSERT_EQ(db.Open("C:\\cat\\biblio\\biblio.mst"), 1);
  ASSERT_EQ(db.Read(1, false), 0);
  // The lone ^ that ends the field becomes a semicolon as well, hence the one after "whale".
  EXPECT_EQ(HitDisplayText(db, 245), "10;Moby Dick :;or the whale;");
  EXPECT_EQ(HitDisplayText(db, 500), "##;Note");
  // A tag the record does not have gives an empty text.
  EXPECT_EQ(HitDisplayText(db, 650), "");
  db.Close();
}

TEST(DisplayField, TextIsCutAt255Characters) {
  const std::string records = "500 " + std::string(300, 'n') + "\n\n";
  fixture::Catalog cat(records.c_str());
  CTyxoDatabase db;
  ASSERT_EQ(db.Open("C:\\cat\\biblio\\biblio.mst"), 1);
  ASSERT_EQ(db.Read(1, false), 0);
  EXPECT_EQ(HitDisplayText(db, 500), std::string(255, 'n'));
  db.Close();
}

}  // namespace
