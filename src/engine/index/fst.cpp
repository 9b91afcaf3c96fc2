/*
 * Turns the text of an index definition into a list of id, technique and format. One pass takes a
 * line at a time, strips a trailing CR and reads its two numbers with ReadNumber, which moves a
 * shared position along the line; what is left is the format. The first bad line ends the parse
 * with an error and an empty list, so a caller gets all lines or none.
 */
#include "engine/index/fst.h"

#include <limits>

namespace tyxo::ix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a non-negative decimal number at text[pos]; advances pos. False when none or too big.
bool ReadNumber(std::string_view text, size_t& pos, int& value) {
  size_t start = pos;
  long long v = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    v = v * 10 + (text[pos] - '0');
    // Testing after each digit stops v long before a long long could overflow: 2147483647 passes,
    // 2147483648 is refused.
    if (v > std::numeric_limits<int>::max()) return false;
    ++pos;
  }
  value = static_cast<int>(v);
  return pos > start;
}

}  // namespace

FstParse ParseFst(std::string_view text) {
  FstParse result;
  size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Blank lines have been counted by now, so the number in an error matches the text.
    if (pos == line.size()) continue;  // blank line

    auto fail = [&](const std::string& why) {
      result.lines.clear();
      result.error = "index definition line " + std::to_string(lineNo) + ": " + why;
      return result;
    };
    FstLine fl;
    if (!ReadNumber(line, pos, fl.id)) return fail("the line id must be a number");
    if (pos == line.size() || !IsBlank(line[pos])) return fail("a blank must follow the line id");
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (!ReadNumber(line, pos, fl.technique)) return fail("the technique must be a number");
    if (fl.technique != 0 && fl.technique != 4)
      return fail("technique " + std::to_string(fl.technique) +
                  " is not supported (only 0, one term a line, and 4, one term a word)");
    if (pos < line.size() && !IsBlank(line[pos])) return fail("a blank must follow the technique");
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size()) return fail("the format is missing");
    // Blanks at the end of the line stay part of the format.
    fl.format = std::string(line.substr(pos));
    result.lines.push_back(std::move(fl));
  }
  result.ok = true;
  return result;
}

}  // namespace tyxo::ix
