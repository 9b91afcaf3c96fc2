// The export's small rules: the MFN range, the date filter, the output base of a chosen file,
// the tag of a From Field item and a file's name without its folder.
#include <gtest/gtest.h>

#include "marc/export_rules.h"

using namespace export_rules;

TEST(ExportRules, RangeLiesWithinTheCatalogue) {
  struct Case {
    int from, to, last;
    bool valid;
  };
  const Case cases[] = {{1, 4, 4, true},  {2, 2, 4, true},  {0, 4, 4, false}, {1, 5, 4, false},
                        {3, 2, 4, false}, {-1, 2, 4, false}, {1, 1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(ValidRange(c.from, c.to, c.last), c.valid) << c.from << ".." << c.to;
}

TEST(ExportRules, DateFilter) {
  struct Case {
    const char* date;
    int mode;
    bool present;
    const char* value;
    bool exported;
  };
  const Case cases[] = {
      // No date: everything, whatever the mode.
      {"", 0, false, "", true},
      {"", 1, true, "19990101000000.0", true},
      // Changed after the first moment of 2024.
      {"20240101000000", 0, true, "20240615120000.0", true},
      {"20240101000000", 0, true, "20231231235959.0", false},
      {"20240101000000", 0, true, "20240101000000", false},  // the same moment is not after
      {"20240101000000", 0, false, "", false},
      // Not changed after it.
      {"20240101000000", 1, true, "20240615120000.0", false},
      {"20240101000000", 1, true, "20231231235959.0", true},
      {"20240101000000", 1, true, "20240101000000", true},
      {"20240101000000", 1, false, "", true},
      // Byte order: a longer value with the date as its start sorts after it.
      {"2024", 0, true, "20240", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PassesDateFilter(c.date, c.mode, c.present, c.value), c.exported)
        << c.date << " mode " << c.mode << " " << c.value;
}

TEST(ExportRules, ChosenFileLosesTheEndingTheExportAppends) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\out\\books.mrc", "C:\\out\\books"}, {"C:\\out\\books.XML", "C:\\out\\books"},
      {"C:\\out\\books.zip", "C:\\out\\books"}, {"C:\\out\\books.txt", "C:\\out\\books.txt"},
      {"C:\\out\\books", "C:\\out\\books"},     {".mrc", ""},
      {"mrc", "mrc"},
  };
  for (const auto& [chosen, base] : cases) EXPECT_EQ(BaseOfChosenFile(chosen), base) << chosen;
}

TEST(ExportRules, FieldItemTagAndFileName) {
  EXPECT_EQ(TagOfFieldItem("005 - Latest transaction"), "005");
  EXPECT_EQ(TagOfFieldItem("1006 - Leader/06 - Type of record"), "1006");
  EXPECT_EQ(TagOfFieldItem("245"), "245");
  EXPECT_EQ(TagOfFieldItem(""), "");
  EXPECT_EQ(FileNameOf("C:\\cat\\biblio\\biblio.mrc"), "biblio.mrc");
  EXPECT_EQ(FileNameOf("Z:/home/user/out.xml"), "out.xml");
  EXPECT_EQ(FileNameOf("out.mrc"), "out.mrc");
}
