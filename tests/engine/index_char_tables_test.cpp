// Loading the upper-case and alphabet tables from files.
#include "engine/index/char_table_files.h"
#include "index_test_support.h"

namespace {

using namespace indextest;
using tyxo::ix::LoadAlphabetTable;
using tyxo::ix::LoadUpperCaseTable;

// Loads the upper-case and alphabet tables from text files of decimal numbers and checks the
// shared tables that CurrentCharTables() returns. Each load takes "@" and a path, replaces one
// table and keeps the other; a refused load leaves the tables as they were. The last test indexes
// a record before and after a load to show when new tables reach the index. UpperTableText
// supplies a valid file of 256 entries in which from..to map to the value 32 lower, so 'a' (97)
// gives 65.
std::string UpperTableText(int from, int to, const char* lineEnd) {
  std::string text;
  for (int k = 0; k < 256; ++k) text += std::to_string(k >= from && k <= to ? k - 32 : k) + lineEnd;
  return text;
}

class IndexCharTables : public IndexTest {};

TEST_F(IndexCharTables, LoadsBothTablesEachKeepingTheOther) {
  // Only a..m fold; the file is named in Windows form on drive C.
  tmp.Write("c/tables/upper.tab", UpperTableText('a', 'm', "\r\n"));
  // Mixes both line ends, an empty line, blanks around a number and a last number without a line
  // end; the five numbers must still be read.
  tmp.Write("c/tables/letters.tab", "65\n66\r\n97\n  98  \n\n200");
  std::string error;
  ASSERT_EQ(LoadUpperCaseTable("@C:\\tables\\upper.tab", error), 0) << error;
  EXPECT_EQ(tyxo::CurrentCharTables()->upper['a'], 'A');
  EXPECT_EQ(tyxo::CurrentCharTables()->upper['z'], 'z');
  EXPECT_EQ(tyxo::CurrentCharTables()->alphabet, tyxo::DefaultCharTables().alphabet);

  ASSERT_EQ(LoadAlphabetTable("@" + tmp.Path() + "/c/tables/letters.tab", error), 0) << error;
  const auto& t = *tyxo::CurrentCharTables();
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(t.alphabet[static_cast<size_t>(b)], b == 65 || b == 66 || b == 97 || b == 98 || b == 200) << b;
  EXPECT_EQ(t.upper['m'], 'M');
  EXPECT_EQ(t.upper['n'], 'n');
}

TEST_F(IndexCharTables, ABadFileChangesNothing) {
  // Begins with "0\n" and ends with "255\n". So substr(2) drops exactly one entry, and putting 256
  // in its place keeps the count right and tests the range alone.
  std::string full = UpperTableText('a', 'z', "\n");
  struct Case {
    bool upper;
    std::string text;  // empty: no file
    int status;
  } cases[] = {
      {true, "", tyxo::ix::kCannotOpen},
      {true, full.substr(0, full.rfind("255")), tyxo::ix::kCorrupt},  // 255 entries
      {true, full + "0\n", tyxo::ix::kCorrupt},                       // 257
      {true, "256\n" + full.substr(2), tyxo::ix::kCorrupt},           // a value above 255
      {true, "x" + full, tyxo::ix::kCorrupt},
      {false, "", tyxo::ix::kCannotOpen},
      {false, "65\n-66\n", tyxo::ix::kCorrupt},
      {false, "65,66\n", tyxo::ix::kCorrupt},
      {false, "\r\n", tyxo::ix::kCorrupt},  // no letters at all
  };
  // Pointers are compared below, not contents, so even a swap to an equal table would count as a
  // change.
  auto before = tyxo::CurrentCharTables();
  for (const auto& c : cases) {
    // Clears the file of the case before, or a case without a file would read the old one.
    std::filesystem::remove(tmp.Path() + "/table");
    if (!c.text.empty()) tmp.Write("table", c.text);
    std::string error;
    std::string arg = "@" + tmp.Path() + "/table";
    EXPECT_EQ(c.upper ? LoadUpperCaseTable(arg, error) : LoadAlphabetTable(arg, error), c.status) << c.text;
    EXPECT_NE(error.find("table"), std::string::npos);
    EXPECT_EQ(tyxo::CurrentCharTables(), before);
  }
}

TEST_F(IndexCharTables, ANewAlphabetChangesTechniqueFourWords) {
  WriteFst("1 4 v1\n");
  source.Add(MakeRecord({{1, "e-mail"}}));
  IndexAll();
  EXPECT_EQ(Find("mail"), std::vector<int>{1});
  tmp.Write("letters", [] {
    // 45 is the hyphen. Upper-case letters are left out, so "e-mail" stays one word only if words
    // are cut before folding.
    std::string s = "45\n";
    for (int b = 'a'; b <= 'z'; ++b) s += std::to_string(b) + "\n";
    return s;
  }());
  std::string error;
  ASSERT_EQ(LoadAlphabetTable("@" + tmp.Path() + "/letters", error), 0) << error;
  // Loading a table does not touch stored terms; the record has to be indexed again to lose MAIL
  // and gain E-MAIL.
  ASSERT_EQ(Space().UpdateIndexRange(source, 1, 10), 0);
  EXPECT_EQ(Find("mail"), std::vector<int>{});
  EXPECT_EQ(Find("e-mail"), std::vector<int>{1});
}

}  // namespace
