/*
 * Translates worksheet lines, tabs and selection conditions between their in-memory form and the
 * stored text. Composing works on the text as given, while decoding also converts it from the
 * database code page. The line key is read by position, and the condition format and its test form
 * a pair that must change together.
 */
#include "db/fmt21_record.h"

#include "db/codepage_conversion.h"
#include "db/subfields.h"

std::string EscapeCarets(std::string_view text) { return ReplaceByte(text, '^', '@'); }
std::string UnescapeCarets(std::string_view text) { return ReplaceByte(text, '@', '^'); }

std::string ComposeWorksheetLine(const WorksheetLineValues& line) {
  std::string out = "^1";
  for (char c : line.key)
    if (c != ' ') out += c;
  auto add = [&](char code, const std::string& value) {
    // An omitted subfield decodes to the same "" or 0 as an empty one, so nothing is lost.
    if (value.empty()) return;
    out += '^';
    out += code;
    out += value;
  };
  add('2', line.label);
  add('3', line.mandatory);
  add('4', EscapeCarets(line.defaultContent));
  add('5', EscapeCarets(line.help));
  add('6', line.validation);
  return out;
}

WorksheetEntry DecodeWorksheetLine(std::string_view storedLine) {
  auto text = [&](char code) { return ConvertDbToWindows(SubfieldText(storedLine, code)); };
  WorksheetEntry e;
  e.tagKey = text('1');
  e.label = text('2');
  e.mandatory = DecimalValue(text('3'));
  e.defaultContent = UnescapeCarets(text('4'));
  e.help = text('5');
  e.validation = text('6');
  return e;
}

int LineKeyTag(std::string_view key) {
  size_t n = 0;
  while (n < key.size() && key[n] >= '0' && key[n] <= '9') ++n;
  return DecimalValue(key.substr(0, n));
}

std::string LineKeyTypeCode(std::string_view key) {
  // The position is fixed whatever the digit count: "100ba" gives tag 100 and type code "ba", and
  // "100b" gives just "b".
  return key.size() > 3 ? std::string(key.substr(3, 2)) : std::string();
}

std::vector<std::string> ComposeTabs(const std::vector<WorksheetTab>& tabs) {
  std::vector<std::string> out;
  for (const auto& t : tabs)
    if (!t.caption.empty()) out.push_back("^t" + t.caption + "^r" + t.ranges);
  return out;
}

bool TabRangeListAcceptable(std::string_view ranges) {
  // Parsing stops at the first non-digit, so "100-1200" is tested as 100 here and as 1200 below,
  // where it is refused.
  if (DecimalValue(ranges) > fmt21::kMaxTabRangeTag) return false;
  size_t dash = ranges.find('-');
  if (dash != std::string_view::npos && DecimalValue(ranges.substr(dash + 1)) > fmt21::kMaxTabRangeTag)
    return false;
  return true;
}

std::string SelectionConditionFormat(std::string_view condition) {
  return "if (" + std::string(condition) + ") then 'OK' else 'BAD'fi";
}

bool SelectionConditionHolds(std::string_view formatOutput) { return formatOutput == "OK"; }
