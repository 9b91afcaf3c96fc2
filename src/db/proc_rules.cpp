/*
 * Splits rule text into lines, turns each line into a ProcRule, and provides the tag-list and
 * flattening steps that the operators need. ParseProcTag serves both targets and lists, but a bad
 * target rejects the whole rule while a bad list item becomes 0. The split lines are views into
 * the caller's text, which must outlive them; a ProcRule owns its arguments.
 */
#include "db/proc_rules.h"

#include <array>

#include "engine/field_ops.h"

namespace {

struct OperatorName {
  std::string_view name;
  ProcOperator op;
};

// The order in which a line's operation is tried against the names.
constexpr std::array<OperatorName, 5> kOperators{{
    {"union", ProcOperator::Union},
    {"field_replace", ProcOperator::FieldReplace},
    {"add_subfield", ProcOperator::AddSubfield},
    {"first_of", ProcOperator::FirstOf},
    {"rest_of", ProcOperator::RestOf},
}};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is folded, so the prefix must be lower case, as the names in kOperators are.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != prefix[i]) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every occurrence of `from` replaced by `to`, scanning left to right; replaced text is not
// looked at again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // An empty `from` would match at the same position forever; the callers here pass two-byte
  // codes.
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out.append(to);
  }
  out.append(text, pos, std::string::npos);
  text.swap(out);
}

}  // namespace

std::optional<int> ParseProcTag(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit stops a long run of digits before the value can overflow. Leading
    // zeros are harmless: "00100" is 100.
    if (value > 65535) return std::nullopt;
  }
  const int tag = static_cast<int>(value);
  if (!tyxo::ValidTag(tag)) return std::nullopt;
  return tag;
}

std::optional<ProcRule> ParseProcRule(std::string_view line) {
  // The first "=" separates target from operation, so later ones can appear in the arguments.
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  const std::optional<int> target = ParseProcTag(line.substr(0, eq));
  if (!target) return std::nullopt;
  const std::string_view operation = line.substr(eq + 1);
  for (const OperatorName& candidate : kOperators) {
    if (!StartsWithIgnoringCase(operation, candidate.name)) continue;
    // In "union{100,700}" the braces are at 5 and 13, which gives the 7 characters "100,700". Once
    // a name matches, bad braces reject the line without trying other operators.
    const std::size_t open = operation.find('{');
    const std::size_t close = operation.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || open == 0 || open >= close)
      return std::nullopt;
    return ProcRule{candidate.op, *target, std::string(operation.substr(open + 1, close - open - 1))};
  }
  return std::nullopt;
}

std::vector<int> SplitProcTagList(std::string_view list) {
  std::vector<int> tags;
  std::size_t start = 0;
  // "100,,700" gives 100, 0, 700, while "100," gives only 100 because nothing is left after the
  // comma. An empty list gives no tags.
  for (std::size_t comma; (comma = list.find(',', start)) != std::string_view::npos; start = comma + 1)
    tags.push_back(ParseProcTag(list.substr(start, comma - start)).value_or(0));
  if (start < list.size()) tags.push_back(ParseProcTag(list.substr(start)).value_or(0));
  return tags;
}

std::vector<std::string_view> SplitProcLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string_view::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string FlattenSubfields(std::string_view field) {
  // A field of two bytes or fewer holds no heading and flattens to "".
  std::string text(field.size() > 2 ? field.substr(2) : std::string_view());
  // "10^aSmith^bJ" ends as "Smith;J". The order of the passes matters, since each sees the result
  // of the one before: "^^ab" becomes "^b" here and then ";".
  ReplaceAll(text, "^a", "");
  ReplaceAll(text, "^b", ";");
  ReplaceAll(text, "^c", ";");
  ReplaceAll(text, "^d", "");
  for (char code = 'e'; code <= 'p'; ++code) ReplaceAll(text, std::string{'^', code}, ";");
  ReplaceAll(text, "^q", "");
  ReplaceAll(text, "^4", ";");
  return text;
}
