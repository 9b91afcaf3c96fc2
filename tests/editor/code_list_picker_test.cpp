#include "editor/code_list_picker.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kEntries = {"t - Tabular", "b - abbreviation", "z - Zoo", "a - Alphabet", "C - capital"};

std::vector<std::string> Codes(const CodeListPicker& p) {
  std::vector<std::string> codes;
  for (const auto& row : p.Rows()) codes.push_back(row.code);
  return codes;
}

TEST(CodeListPicker, RowsSortByDescriptionFirstAndByCodeOnRequest) {
  CodeListPicker p;
  p.SetCodes(kEntries, true);
  EXPECT_EQ(Codes(p), (std::vector<std::string>{"b", "a", "C", "t", "z"}));
  EXPECT_EQ(p.GridRowCount(), 6);
  EXPECT_EQ(p.Rows()[0].description, "abbreviation");
  p.Sort(CodeListPicker::Column::Code);
  EXPECT_EQ(Codes(p), (std::vector<std::string>{"a", "b", "C", "t", "z"}));
}

TEST(CodeListPicker, OkWithNothingChosenTakesTheRowAndNeverTheHeader) {
  CodeListPicker p;
  p.SetCodes(kEntries, false);
  p.Accept(1);
  EXPECT_EQ(p.Chosen(), (std::vector<std::string>{"b"}));

  CodeListPicker empty;
  empty.SetCodes({}, true);
  empty.Accept(0);
  EXPECT_TRUE(empty.Chosen().empty());
  EXPECT_EQ(empty.Add(0), CodeListPicker::AddResult::NoRow);
  EXPECT_EQ(p.Add(0), CodeListPicker::AddResult::NoRow);
  EXPECT_EQ(p.Add(99), CodeListPicker::AddResult::NoRow);
}

TEST(CodeListPicker, SingleChoiceKeepsTheFirstCode) {
  CodeListPicker p;
  p.SetCodes(kEntries, false);
  EXPECT_EQ(p.Add(4), CodeListPicker::AddResult::Added);
  EXPECT_EQ(p.Add(2), CodeListPicker::AddResult::OnlyOne);
  p.Accept(2);
  EXPECT_EQ(p.Chosen(), (std::vector<std::string>{"t"}));
}

TEST(CodeListPicker, MultipleChoiceKeepsTheListSortedAndTheCodesBesideTheirEntries) {
  CodeListPicker p;
  p.SetCodes(kEntries, true);
  int position = -1;
  ASSERT_EQ(p.Add(5, &position), CodeListPicker::AddResult::Added);  // z
  EXPECT_EQ(position, 0);
  ASSERT_EQ(p.Add(3, &position), CodeListPicker::AddResult::Added);  // C
  EXPECT_EQ(position, 0);
  ASSERT_EQ(p.Add(2, &position), CodeListPicker::AddResult::Added);  // a
  EXPECT_EQ(position, 0);
  EXPECT_EQ(p.Add(3), CodeListPicker::AddResult::AlreadyThere);
  EXPECT_EQ(p.ListEntries(), (std::vector<std::string>{"a - Alphabet", "C - capital", "z - Zoo"}));
  EXPECT_EQ(p.Chosen(), (std::vector<std::string>{"a", "C", "z"}));

  EXPECT_TRUE(p.Remove(1));
  EXPECT_FALSE(p.Remove(5));
  EXPECT_EQ(p.Chosen(), (std::vector<std::string>{"a", "z"}));
  p.Accept(1);  // something is chosen: OK adds nothing
  EXPECT_EQ(p.Chosen(), (std::vector<std::string>{"a", "z"}));
  p.Cancel();
  EXPECT_TRUE(p.Chosen().empty());
  EXPECT_TRUE(p.ListEntries().empty());
}

TEST(CodeListPicker, TheTwoQuickSearches) {
  CodeListPicker p;
  p.SetCodes(kEntries, true);
  // The description search ignores case and matches the start only.
  EXPECT_EQ(p.FindDescription("ab"), 1);
  EXPECT_EQ(p.FindDescription("AB"), 1);
  EXPECT_EQ(p.FindDescription("abu"), -1);
  EXPECT_EQ(p.FindDescription("tab"), 4);
  EXPECT_EQ(p.FindDescription(""), -1);
  // The code search counts case and starts at the header.
  EXPECT_EQ(p.FindCode("c", "Code"), -1);
  EXPECT_EQ(p.FindCode("C", "Code"), 0);
  EXPECT_EQ(p.FindCode("C", "Key"), 3);
  EXPECT_EQ(p.FindCode("z", "Code"), 5);
}

TEST(CodeListPicker, TakesTheFirstTenThousandEntries) {
  std::vector<std::string> many;
  for (int i = 0; i < 10005; ++i) many.push_back(std::to_string(i) + " - d");
  CodeListPicker p;
  p.SetCodes(many, true);
  EXPECT_EQ(p.Rows().size(), CodeListPicker::kMaxEntries);
}

TEST(CodeListPicker, AnEntryWithoutSeparatorIsAllCode) {
  CodeListPicker p;
  p.SetCodes({"xx", "a - b - c"}, true);
  p.Sort(CodeListPicker::Column::Code);
  EXPECT_EQ(p.Rows()[0].code, "a");
  EXPECT_EQ(p.Rows()[0].description, "b - c");
  EXPECT_EQ(p.Rows()[1].code, "xx");
  EXPECT_EQ(p.Rows()[1].description, "");
}

}  // namespace
