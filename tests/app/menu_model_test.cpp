/*
 * Checks how menu database records become a menu bar, from the code lookup through single captions
 * to the finished model. A text has the form caption[code]: the caption is what stands before the
 * bracket, and the code selects a command id. The first live record gives the profile name, and
 * later ones give popups, with a title in the first field and items after it. Items whose code is
 * empty, zero or not a number draw ids from a DynamicMenuIds counter, and the recent databases are
 * appended to the popup of record 2.
 */
#include "app/menu_model.h"

#include <gtest/gtest.h>

#include "app/menu_code_table.h"
#include "ui/command_ids.h"

namespace {

// Status 0 marks a live record; Deleted uses -603, which the builder skips even when the fields
// hold text.
PositionalRecord Rec(std::vector<std::string> fields) { return {0, std::move(fields)}; }
PositionalRecord Deleted(std::vector<std::string> fields = {"x[]"}) { return {-603, std::move(fields)}; }

std::vector<std::string> Captions(const MenuPopup& popup) {
  std::vector<std::string> out;
  for (const auto& item : popup.items) out.push_back(item.separator ? "-" : item.caption);
  return out;
}

const std::array<std::string, 5> kNoRecent{};

}  // namespace

TEST(MenuCodeTable, FirstMatchWinsAndUnknownCodesGiveZero) {
  struct Case {
    int code, id;
  } cases[] = {{1001, 32788}, {1004, 32793}, {1005, 32802}, {10101, 57601}, {10199, 57665},
               {10213, 32787}, {10302, 32815}, {10701, 57664}, {10804, 57649}, {10810, 32821},
               {10214, 0},     {1, 0},         {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(LookupMenuCode(c.code), c.id) << c.code;
  auto table = MenuCodeTable();
  EXPECT_EQ(table.back().code, 0);
  EXPECT_EQ(table.back().commandId, 0);
}

TEST(ParseMenuCaption, CaptionsCodesAndSeparators) {
  // Digits are read from the front of the code. 12x counts as 12, which is a number but unknown,
  // so the id is 0 and no dynamic id is drawn; 10101 is still read when its closing bracket is
  // missing.
  struct Case {
    int index;
    const char* text;
    const char* caption;
    int id;
    bool separator;
  } cases[] = {
      {1, "Buscar[10302]", "Buscar", 32815, false},
      {1, "&Clipboard[10213]", "&Clipboard", 32787, false},
      {3, "[-]", "", 0, true},
      {1, "Odd[12x]", "Odd", 0, false},  // 12 is no menu code
      {1, "Unknown[99999]", "Unknown", 0, false},
      {1, "No brackets", "", 0, false},
      {1, "Unclosed[10101", "Unclosed", 57601, false},
      {1, "Two[10101][10102]", "Two", 57601, false},
      {0, "&File[]", "&File", 0, false},
      {0, "&File[10101]", "&File", 0, false},  // popup titles take no id
  };
  for (const auto& c : cases) {
    DynamicMenuIds ids;
    ParsedCaption p = ParseMenuCaption(c.index, c.text, ids);
    EXPECT_EQ(p.caption, c.caption) << c.text;
    EXPECT_EQ(p.commandId, c.id) << c.text;
    EXPECT_EQ(p.separator, c.separator) << c.text;
  }
}

TEST(ParseMenuCaption, ItemsWithoutANumericCodeGetIdsNoCommandUses) {
  DynamicMenuIds ids;
  // 32807 is the toolbar's edit-field command: the first dynamic id is the next free one.
  EXPECT_EQ(ParseMenuCaption(1, "Letters[abc]", ids).commandId, 32808);
  // A code of 0 is treated like text that is not a number, so it takes the next dynamic id.
  EXPECT_EQ(ParseMenuCaption(1, "Zero[0]", ids).commandId, 32809);
  EXPECT_EQ(ParseMenuCaption(1, "Empty[]", ids).commandId, 32810);

  // Asking 120 times is more than the range can serve. Once the ids run out, the caption comes
  // back empty with id 0, and the loop counts just the successes.
  DynamicMenuIds all;
  int taken = 0;
  for (int i = 0; i < 120; ++i) {
    ParsedCaption p = ParseMenuCaption(1, "Item[x]", all);
    if (p.caption.empty()) {
      EXPECT_EQ(p.commandId, 0);
      continue;
    }
    ++taken;
    EXPECT_GE(p.commandId, 32807);
    EXPECT_LT(p.commandId, 32901);
    EXPECT_FALSE(ui::cmd::IsCommandId(p.commandId)) << p.commandId << " would run a real command";
  }
  // 32807 to 32900 less the seven command ids among them (32807, 32815 to 32819, 32821).
  EXPECT_EQ(taken, 94 - 7);
}

TEST(BuildMenuModel, PopupsItemsProfileNameAndRecentDatabases) {
  std::vector<PositionalRecord> records = {
      Rec({"Full menus[every command]", "ignored[1]"}),
      Rec({"&File[]", "&Open[10101]", "[-]", "E&xit[10199]"}),
      Rec({"&Search[]", "Buscar[10302]", "Letters[abc]"}),
  };
  std::array<std::string, 5> recent = {"C:\\par\\books.par", "", "C:\\par\\maps.par", "", ""};
  std::string profile = "old";
  MenuBarModel bar = BuildMenuModel(records, recent, &profile);
  EXPECT_EQ(profile, "Full menus");
  ASSERT_EQ(bar.popups.size(), 2u);
  EXPECT_EQ(bar.popups[0].caption, "&File");
  EXPECT_EQ(Captions(bar.popups[0]),
            (std::vector<std::string>{"&Open", "-", "E&xit", "-", "&1 C:\\par\\books.par"}))
      << "the empty slot 2 ends the recent list";
  EXPECT_EQ(bar.popups[0].items.back().commandId, 32788);
  EXPECT_EQ(bar.popups[1].caption, "&Search");
  EXPECT_EQ(bar.popups[1].items[0].commandId, 32815);
  EXPECT_EQ(bar.popups[1].items[1].commandId, 32808);
  EXPECT_EQ(bar.RecentPath(32788), "C:\\par\\books.par");
  EXPECT_EQ(bar.RecentPath(32789), "");

  // The dynamic ids restart with every build.
  MenuBarModel again = BuildMenuModel(records, recent, &profile);
  EXPECT_EQ(again.popups[1].items[1].commandId, 32808);
}

TEST(BuildMenuModel, DeletedRecordsAndBrokenTitles) {
  std::array<std::string, 5> recent = {"C:\\a.par", "C:\\b.par", "", "", ""};
  {
    // Record 2 deleted: the first popup comes from record 3 and the recent items are not added.
    std::string profile;
    // Recent items belong to the popup built from record 2 and not to whichever popup comes first,
    // so with that record deleted, Edit gets none.
    MenuBarModel bar = BuildMenuModel({Rec({"P[x]"}), Deleted(), Rec({"&Edit[]", "Lower[10504]"})}, recent, &profile);
    ASSERT_EQ(bar.popups.size(), 1u);
    EXPECT_EQ(bar.popups[0].caption, "&Edit");
    EXPECT_EQ(Captions(bar.popups[0]), std::vector<std::string>{"Lower"});
    EXPECT_EQ(bar.RecentPath(32788), "");
  }
  {
    // A title without "[" adds no popup, and its items go nowhere else.
    std::string profile;
    // After the broken title, the items of record 3 must not fall into File, the popup before it;
    // Help still follows.
    MenuBarModel bar = BuildMenuModel(
        {Rec({"P[x]"}), Rec({"&File[]", "&Open[10101]"}), Rec({"Broken title", "Lower[10504]", "[-]"}),
         Rec({"&Help[]", "&About[10701]"})},
        kNoRecent, &profile);
    ASSERT_EQ(bar.popups.size(), 2u);
    EXPECT_EQ(Captions(bar.popups[0]), std::vector<std::string>{"&Open"});
    EXPECT_EQ(bar.popups[1].caption, "&Help");
    EXPECT_EQ(Captions(bar.popups[1]), std::vector<std::string>{"&About"});
  }
  {
    // Record 1 deleted: record 2 becomes the record that adds nothing, and the name is kept.
    std::string profile = "kept";
    // The first live record is used up as the profile record, so File is lost as a popup. The name
    // stays as it was because record 1 itself was not live.
    MenuBarModel bar = BuildMenuModel({Deleted({"P[x]"}), Rec({"&File[]", "&Open[10101]"}), Rec({"&Help[]"})},
                                      recent, &profile);
    EXPECT_EQ(profile, "kept");
    ASSERT_EQ(bar.popups.size(), 1u);
    EXPECT_EQ(bar.popups[0].caption, "&Help");
  }
  {
    // A profile name without "[" is empty.
    std::string profile = "old";
    BuildMenuModel({Rec({"Plain name"})}, kNoRecent, &profile);
    EXPECT_EQ(profile, "");
  }
}

TEST(BuildMenuModel, RecentItemsKeepTheirOwnPath) {
  std::array<std::string, 5> recent = {"C:\\db[old]\\x.par", "C:\\R&D\\y.par", "C:\\3.par", "C:\\4.par",
                                       "C:\\5.par"};
  std::string profile;
  MenuBarModel bar = BuildMenuModel({Rec({"P[x]"}), Rec({"&File[]"})}, recent, &profile);
  ASSERT_EQ(bar.popups.size(), 1u);
  // An ampersand in a menu caption marks the shortcut key, so the one in R&D is doubled for
  // display, while RecentPath returns the path unchanged. The brackets of db[old] stay too: a
  // recent path is not cut at a bracket as a menu text is.
  EXPECT_EQ(Captions(bar.popups[0]),
            (std::vector<std::string>{"-", "&1 C:\\db[old]\\x.par", "&2 C:\\R&&D\\y.par", "&3 C:\\3.par",
                                      "&4 C:\\4.par", "&5 C:\\5.par"}));
  // The five ids are not consecutive, so a slot cannot be turned into an id by adding to the
  // first: the fourth is 32793.
  const int ids[] = {32788, 32789, 32790, 32793, 32802};
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(bar.RecentPath(ids[slot]), recent[static_cast<std::size_t>(slot)]);
}
