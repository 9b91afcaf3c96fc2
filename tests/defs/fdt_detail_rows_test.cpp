#include "defs/fdt_detail_rows.h"

#include <gtest/gtest.h>

#include "defs/fdt_commit_checks.h"
#include "defs_fixture.h"

namespace {

using defs_fixture::Table;

std::vector<std::string> Lines(const FdtDetailRows& rows) {
  std::vector<std::string> out;
  for (const FdtDetailRow& r : rows.All()) out.push_back(r.tag + "|" + r.repeatGlyph + "|" + r.label + "|" + r.value);
  return out;
}

FdtDetailRows RowsOfRecord(int mfn) {
  CTyxoDatabase db;
  db.Open(Table::Win("fdt21.mst"));
  db.Read(mfn, false);
  FdtDetailRows rows;
  rows.Load(db);
  db.Close();
  return rows;
}

}  // namespace

// One row per occurrence in the order of the structure list; absent fields give one empty row.
TEST(FdtDetailRows, LoadedInStructureOrder) {
  Table t;
  FdtDetailRows rows = RowsOfRecord(2);
  EXPECT_EQ(Lines(rows), (std::vector<std::string>{
                             "001||L40|245", "002||L41|Title", "004||L42|", "005||L43|0", "006||L44|1",
                             "015|%|L45|^n0^tNo added entry", "015|%|L45|^n1^tAdded entry",
                             "016|%|L46|^n0-9^tNonfiling characters", "020||L47|0", "041||L48|",
                             "100|%|L49|^ca^nTitle proper^o1^r0^l0^w0", "100|%|L49|^cb^nRemainder^o2^r0^l0^w0",
                             "100|%|L49|^cc^nResponsibility^o3^r0^l0^w0"}));
  EXPECT_TRUE(rows.Row(6).expandable);
  EXPECT_FALSE(rows.Row(1).expandable);
}

TEST(FdtDetailRows, NewDefinitionValues) {
  Table t;
  FdtDetailRows rows;
  rows.LoadNewDefinition();
  std::vector<std::string> values;
  for (const FdtDetailRow& r : rows.All()) values.push_back(r.value);
  EXPECT_EQ(values, (std::vector<std::string>{"", "", "", "0", "1", "^n?", "^n?", "0", "", "^o1^r0^l0^w0"}));
}

// An occurrence longer than 32,767 bytes is read whole, since the save writes it back.
TEST(FdtDetailRows, LongOccurrenceReadWhole) {
  const std::string longName(40000, 'x');
  const std::string fdt = "001 990\n002 Long\n005 0\n006 1\n020 0\n100 ^ca^n" + longName + "^o1^r0^l0^w0\n";
  Table t(fdt.c_str(), nullptr);
  FdtDetailRows rows = RowsOfRecord(1);
  EXPECT_EQ(rows.FirstValue(100), "^ca^n" + longName + "^o1^r0^l0^w0");
}

TEST(FdtDetailRows, AddingOccurrences) {
  Table t;
  FdtDetailRows rows = RowsOfRecord(2);
  // "%" on a 100 row of order 2: a new order 3 after it, the row below raised to 4.
  ASSERT_TRUE(rows.AddOccurrence(12));
  EXPECT_EQ(rows.Row(13).value, "^o3^r0^l0^w0");
  EXPECT_EQ(rows.Row(14).value, "^cc^nResponsibility^o4^r0^l0^w0");
  EXPECT_EQ(rows.Row(11).value, "^ca^nTitle proper^o1^r0^l0^w0");
  // "%" on 015: a "^n?" row after the tag's last row; a second "%" adds nothing while one is below.
  ASSERT_TRUE(rows.AddOccurrence(6));
  EXPECT_EQ(rows.Row(8).tag, "015");
  EXPECT_EQ(rows.Row(8).value, "^n?");
  EXPECT_EQ(rows.Row(9).tag, "016");
  EXPECT_FALSE(rows.AddOccurrence(6));
  EXPECT_FALSE(rows.AddOccurrence(7));
  // Nothing for an empty row or a single-valued field.
  EXPECT_FALSE(rows.AddOccurrence(3));
  EXPECT_FALSE(rows.AddOccurrence(1));
}

TEST(FdtDetailRows, F2RemovesOrClears) {
  Table t;
  FdtDetailRows rows = RowsOfRecord(2);
  // The second of three 100 rows goes and the third is renumbered from 3 to 2.
  EXPECT_TRUE(rows.RemoveOrClear(12));
  EXPECT_EQ(rows.Count(), 12);
  EXPECT_EQ(rows.Row(12).value, "^cc^nResponsibility^o2^r0^l0^w0");
  // The single 016 row is cleared, not removed.
  EXPECT_FALSE(rows.RemoveOrClear(8));
  EXPECT_EQ(rows.Row(8).tag, "016");
  EXPECT_EQ(rows.Row(8).value, "");
  EXPECT_EQ(rows.Count(), 12);
}

// The checks of a committed value, in their order: the first that fails names its entry.
TEST(FdtCommitChecks, TableOfValues) {
  Table t;
  FdtDetailRows rows = RowsOfRecord(2);  // 245, 100 rows carry codes
  FdtCommitContext context;
  context.ldrBase = 1000;
  context.highlightedName = "Title";
  context.otherNames = {"Fixed data (books)", "General note"};
  struct Case {
    int row;
    std::string value;
    int entry;
  } cases[] = {
      {1, "", 383},        {1, "1500", 380},      {1, "1006", 0},     {1, "1018", 0},  {1, "abc", 383},
      {1, "40000", 380},   {1, "0", 383},         {1, "245", 0},      {2, "general NOTE", 388},
      {2, "Title", 0},     {2, "", 389},          {5, "0", 385},      {5, "2", 381},   {5, "1", 0},
      {4, "x", 382},       {4, "1", 0},           {3, "B", 391},      {3, "BK", 0},    {9, "abc", 384},
      {9, "-4", 384},      {9, "0", 0},           {9, "12", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckCommittedValue(rows, c.row, c.value, context), c.entry) << c.row << " '" << c.value << "'";
  // Without codes in the 100 rows, 006 may become 0.
  FdtDetailRows plain = RowsOfRecord(3);
  EXPECT_EQ(CheckCommittedValue(plain, 5, "0", context), 0);
}
