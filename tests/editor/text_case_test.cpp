// The case tools on the selected part of a text: a table of cases with Windows-1252 accented
// letters, the selection bounds kept inside the text, the length never changed.
#include <gtest/gtest.h>

#include "editor/text_case.h"

using text_case::Tool;

namespace {

struct CaseRow {
  Tool tool;
  const char* text;
  int start, end;
  const char* expected;
};

// "\xC9" É, "\xE9" é, "\xDF" ß, "\xFF" ÿ, "\x9F" Ÿ, "\xD6" Ö, "\xF6" ö.
const CaseRow kRows[] = {
    {Tool::Lower, "MOBY DICK \xC9T\xC9", 0, 14, "moby dick \xE9t\xE9"},
    {Tool::Upper, "stra\xDF" "e \xFF \xE9t\xE9", 0, 12, "STRA\xDF" "E \x9F \xC9T\xC9"},
    {Tool::Sentence, "tHE \xC9T\xC9 OF", 0, 10, "The \xE9t\xE9 of"},
    {Tool::Sentence, "\xE9T\xC9", 0, 3, "\xC9t\xE9"},
    {Tool::Title, "war and peace-time:a.b,c;d", 0, 26, "War And Peace-Time:A.B,C;D"},
    // The selection's own first character, not the cell's.
    {Tool::Title, "moby dick or the whale", 5, 22, "moby Dick Or The Whale"},
    // A separator at the end changes nothing after the selection.
    {Tool::Title, "one two three", 0, 4, "One two three"},
    {Tool::Title, "\xF6ko \xE9t\xE9", 0, 7, "\xD6ko \xC9t\xE9"},
    {Tool::Toggle, "Ab\xC9\xE9\xD6\xF6 1-", 0, 9, "aB\xE9\xC9\xF6\xD6 1-"},
    // Bounds outside the text or reversed are kept inside it.
    {Tool::Upper, "abc", -4, 99, "ABC"},
    {Tool::Upper, "abcdef", 4, 2, "abCDef"},
    {Tool::Upper, "abc", 2, 2, "abc"},
    {Tool::Lower, "", 0, 3, ""},
};

}  // namespace

TEST(TextCase, ToolsOnTheSelection) {
  for (const CaseRow& row : kRows) {
    const std::string out = text_case::ApplyToSelection(row.tool, row.text, row.start, row.end);
    EXPECT_EQ(out, row.expected) << row.text << " " << row.start << ".." << row.end;
    EXPECT_EQ(out.size(), std::string(row.text).size());
  }
}

// Every byte keeps its place: upper and lower case of all 256 bytes give one byte each, and
// toggling twice gives the letters back.
TEST(TextCase, EveryByteKeepsTheLength) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (Tool tool : {Tool::Lower, Tool::Upper, Tool::Sentence, Tool::Title, Tool::Toggle})
    EXPECT_EQ(text_case::Transform(tool, all).size(), all.size());
  const std::string letters = "Quorvel \xC0\xE0\xC7\xE7\xD1\xF1";
  EXPECT_EQ(text_case::Transform(Tool::Toggle, text_case::Transform(Tool::Toggle, letters)), letters);
}
