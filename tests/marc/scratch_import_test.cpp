// Reading pasted records and files into the scratch database, and the scratch database's listing,
// deletion and emptying.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/codepage_conversion.h"
#include "editor/field_list.h"
#include "engine/tyxo.h"
#include "import_fixture.h"
#include "marc/gizmo_map.h"
#include "marc/iso2709_reader.h"
#include "marc/scratch_database.h"
#include "marc/scratch_importer.h"
#include "testkit.h"

using importfix::Book;
using importfix::Books;
using importfix::Range;

namespace {

// `tmp` is declared before `scratch`, so the folder exists before the database object is built and
// is removed only after that object is destroyed.
struct ScratchTest : ::testing::Test {
  testkit::TempFolder tmp;
  CScratchDatabase scratch;

  void SetUp() override {
    SetCodePageFiles("", "");
    ASSERT_GE(scratch.Open(), 0);
  }
  void TearDown() override {
    scratch.Close();
    TyxoDeleteApplication(TyxoNewApplication());
  }

  // Reading makes the record current in the store, and GetField then works on it. The buffer is
  // zeroed and one byte longer than the size passed on, so the text is terminated. An absent field
  // and an empty one both give "".
  std::string Field(int mfn, int tag) {
    scratch.Store().ReadRecord(mfn, 0);
    std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
    return scratch.Store().GetField(tag, 0, 1, buffer.data(), CRecordStore::kFieldBufferSize - 1) > 0 ? buffer.data()
                                                                                                   : "";
  }
  std::vector<int> PageMfns(int first) {
    std::vector<int> mfns;
    for (const ScratchRow& row : scratch.Page(first)) mfns.push_back(row.mfn);
    return mfns;
  }
};

}  // namespace

// The first object is closed before a second one opens the same files. A last MFN of 1 shows that
// Open keeps an existing database instead of creating it anew.
TEST_F(ScratchTest, TheDatabaseIsCreatedInTheWorkFolderAndKeptBetweenRuns) {
  EXPECT_TRUE(tmp.Read("c/Temp/z392.mst").size() > 0);
  ASSERT_GT(scratch.Add("<245>10^aKept</245>"), 0);
  scratch.Close();
  CScratchDatabase again;
  ASSERT_GE(again.Open(), 0);
  EXPECT_EQ(again.LastMfn(), 1);
  again.Close();
}

TEST_F(ScratchTest, PastedTwoRecordsAndAPartialThirdImportTwo) {
  CScratchImporter importer(scratch, nullptr);
  std::vector<ImportCounts> reports;
  // An interval of zero lets every report through; two records and the final report make the three
  // expected below.
  importer.SetProgress([&](const ImportCounts& c) { reports.push_back(c); }, std::chrono::milliseconds(0));
  const std::string third = Book(3, "Third");
  // Cutting ten characters also removes the record's terminator. The remainder is neither imported
  // nor reported as an error in the status text.
  importer.ImportPasted(Book(1, "First") + Book(2, "Second") + third.substr(0, third.size() - 10));
  EXPECT_EQ(importer.Counts().imported, 2);
  EXPECT_EQ(scratch.LastMfn(), 2);
  EXPECT_EQ(ImportStatusText(importer.Counts(), "records read"), "2 records read");
  // A report after each record and one at the end.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.back().imported, 2);
  // Stored as the reader made the record, the fields then in tag order.
  std::string one = Book(1, "First");
  one.pop_back();
  EXPECT_EQ(Field(1, 3000), one.substr(0, 24));
  EXPECT_EQ(Field(1, 245), "10^aFirst");
  EXPECT_EQ(Field(2, 260), "  ^aParis :^bPub,^c1985.");
}

// Line ends and 0x1A bytes around the records count as nothing. The plain sentence and the 120,000
// letters, each closed by 0x1D, are the two rejections. Rejected pieces use up no record number,
// so the last book is record 3.
TEST_F(ScratchTest, AFileWithFillersGarbageAndAnOverlongRecordCountsEach) {
  std::string file = Book(1, "One") + "\r\n" + Book(2, "Two") + "\x1A";
  file += "This is not a record at all, just text.\x1D";
  file += std::string(120000, 'x') + "\x1D";
  file += "\n" + Book(3, "Three") + "\r\n\x1A";
  tmp.Write("c/in/records.mrc", file);
  CScratchImporter importer(scratch, nullptr);
  ASSERT_TRUE(importer.ImportFile("C:\\in\\records.mrc"));
  EXPECT_EQ(importer.Counts().imported, 3);
  EXPECT_EQ(importer.Counts().rejected, 2);
  EXPECT_EQ(importer.Counts().failed, 0);
  EXPECT_EQ(scratch.LastMfn(), 3);
  EXPECT_EQ(Field(3, 245), "10^aThree");
  EXPECT_EQ(ImportStatusText(importer.Counts(), "records read"), "3 records read, 2 rejected as not ISO 2709");
}

// Three different causes: a file that does not exist, a folder with a file's name and a drive that
// is not mapped. Each must return false without adding a record.
TEST_F(ScratchTest, AFileThatCannotBeOpenedImportsNothing) {
  std::filesystem::create_directories(tmp.Path() + "/c/folder.mrc");
  CScratchImporter importer(scratch, nullptr);
  EXPECT_FALSE(importer.ImportFile("C:\\missing.mrc"));
  EXPECT_FALSE(importer.ImportFile("C:\\folder.mrc"));
  EXPECT_FALSE(importer.ImportFile("Q:\\unmapped.mrc"));
  EXPECT_EQ(scratch.LastMfn(), 0);
}

// The two books are well formed, so they count as failed and not as rejected, and the status text
// words the two cases differently.
TEST_F(ScratchTest, ARecordTheDatabaseRefusesFailsAndIsNotCounted) {
  scratch.Close();  // no database open: every addition fails
  CScratchImporter importer(scratch, nullptr);
  importer.ImportPasted(Books(2));
  EXPECT_EQ(importer.Counts().imported, 0);
  EXPECT_EQ(importer.Counts().failed, 2);
  EXPECT_EQ(ImportStatusText(importer.Counts(), "records read"), "0 records read, 2 could not be stored");
  ASSERT_GE(scratch.Open(), 0);
}

TEST_F(ScratchTest, TheCharacterMapAppliesWhenGivenAndOnlyThen) {
  // The first pair should change the title; the second matches text in the leader, so it would
  // show at once if the map reached that far.
  const std::vector<GizmoPair> map = {{"e'", "\xE9"}, {"nam", "xxx"}};
  const std::string record = Book(1, "Cafe' stories");
  CScratchImporter mapped(scratch, &map);
  mapped.ImportPasted(record);
  CScratchImporter plain(scratch, nullptr);
  plain.ImportPasted(record);
  // Both importers add to the same database: record 1 is the mapped copy and record 2 the plain
  // one.
  EXPECT_EQ(Field(1, 245), "10^aCaf\xE9 stories");
  EXPECT_EQ(Field(1, 3000).substr(5, 3), "nam");  // the leader is never mapped
  // Without the map every field is stored exactly as the reader produced it.
  std::string raw = record;
  raw.pop_back();
  const CFieldList fields = CFieldList::Parse(Iso2709ToFieldText(raw, "3000"));
  ASSERT_EQ(fields.Size(), 7u);
  // Field gives a single occurrence per tag, so this comparison relies on the book having no
  // repeated tag.
  for (const FieldEntry& f : fields) EXPECT_EQ(Field(2, std::stoi(f.tag)), f.content) << f.tag;
}

// A page starts at the given record number and holds up to 100 records that are not deleted.
TEST_F(ScratchTest, PagingOver250RecordsWithDeletedOnes) {
  CScratchImporter importer(scratch, nullptr);
  importer.ImportPasted(Books(250));
  ASSERT_EQ(scratch.LastMfn(), 250);
  EXPECT_EQ(PageMfns(1), Range(1, 100));
  EXPECT_EQ(PageMfns(101), Range(101, 200));
  EXPECT_EQ(PageMfns(201), Range(201, 250));
  for (int m = 5; m <= 9; ++m) ASSERT_TRUE(scratch.MarkDeleted(m));
  std::vector<int> first = Range(1, 4);
  // Records 1 to 4 and 10 to 105 are 4 + 96 = 100 rows. The page looks further on to replace the
  // five deleted ones, but the next page still starts at 101, so the two overlap.
  for (int m : Range(10, 105)) first.push_back(m);
  EXPECT_EQ(PageMfns(1), first);  // 100 rows, 101 to 105 on the next page too
  EXPECT_EQ(PageMfns(101), Range(101, 200));
  const std::vector<ScratchRow> rows = scratch.Page(250);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 4>{"1 ^aWriter, A.", "10^aTitle 250", "  ^a2nd ed.",
                                                        "  ^aParis :^bPub,^c1985."}));
  EXPECT_FALSE(rows[0].copied);
  EXPECT_TRUE(scratch.MarkCopied(250));
  // The second call succeeds too but adds no second flag: field 3001, which carries the mark,
  // occurs once in the stored record.
  EXPECT_TRUE(scratch.MarkCopied(250));  // flagged once
  EXPECT_TRUE(scratch.Page(250)[0].copied);
  scratch.Store().ReadRecord(250, 0);
  EXPECT_EQ(scratch.Store().GetOccurrenceCount(3001), 1);
}

// After Recreate the database is open and usable without another Open, and numbering starts again
// at 1 instead of going on from 4.
TEST_F(ScratchTest, RecreateEmptiesTheDatabase) {
  CScratchImporter importer(scratch, nullptr);
  importer.ImportPasted(Books(3));
  ASSERT_GE(scratch.Recreate(), 0);
  EXPECT_EQ(scratch.LastMfn(), 0);
  EXPECT_TRUE(scratch.Page(1).empty());
  ASSERT_GT(scratch.Add("<245>10^aNew</245>"), 0);
  EXPECT_EQ(scratch.LastMfn(), 1);
}
