/*
 * Changes letter case byte by byte through the platform's Windows-1252 functions. ApplyToSelection
 * cuts the selected part out, passes it to Transform and joins the pieces again, so Transform sees
 * nothing of the text around the selection.
 */
#include "editor/text_case.h"

#include <algorithm>

#include "platform/codepage.h"

namespace text_case {

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '.' || c == ',' || c == ';' || c == '-' || c == ':';
}

// Digits, punctuation and lower-case letters are unchanged by lowering and so count as not upper.
bool IsUpperLetter(unsigned char b) { return platform::LowerWin1252(b) != b; }

}  // namespace

std::string Transform(Tool tool, std::string_view part) {
  std::string out(part);
  switch (tool) {
    case Tool::Lower: return platform::LowerWin1252(part);
    case Tool::Upper: return platform::UpperWin1252(part);
    case Tool::Toggle:
      for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        c = static_cast<char>(IsUpperLetter(b) ? platform::LowerWin1252(b) : platform::UpperWin1252(b));
      }
      return out;
    case Tool::Sentence:
    case Tool::Title:
      out = platform::LowerWin1252(part);
      // An empty part has no first character to raise.
      if (out.empty()) return out;
      out[0] = static_cast<char>(platform::UpperWin1252(static_cast<unsigned char>(out[0])));
      if (tool == Tool::Title) {
        // Looks at the byte before each one: "SMITH-JONES, o'neil" becomes "Smith-Jones, O'neil",
        // as the apostrophe is no separator.
        for (size_t i = 1; i < out.size(); ++i)
          if (IsSeparator(out[i - 1])) out[i] = static_cast<char>(platform::UpperWin1252(static_cast<unsigned char>(out[i])));
      }
      return out;
  }
  return out;
}

std::string ApplyToSelection(Tool tool, std::string_view text, int start, int end) {
  const int length = static_cast<int>(text.size());
  // For "abcdef", bounds 9 and 2 become 6 and 2, then swap to [2, 6); Upper gives "abCDEF".
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  if (end < start) std::swap(start, end);
  if (start == end) return std::string(text);
  const auto s = static_cast<size_t>(start);
  const auto n = static_cast<size_t>(end - start);
  return std::string(text.substr(0, s)) + Transform(tool, text.substr(s, n)) + std::string(text.substr(s + n));
}

}  // namespace text_case
