/*
 * Turns records into tagged text and back. The parser walks the text group by group: it skips
 * blanks, reads the opening tag, searches for the matching closing tag and collects the content
 * between them. ReadTag serves both tags, which is why they compare as numbers.
 */
#include "engine/tagged_text.h"

#include "engine/field_ops.h"
#include "engine/status.h"

namespace tyxo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A tag in decimal at i, followed by '>': its value (1..65535) and i past the '>'; 0 otherwise.
int ReadTag(std::string_view s, std::size_t& i) {
  std::size_t j = i;
  long value = 0;
  while (j < s.size() && IsDigit(s[j])) {
    value = value * 10 + (s[j] - '0');
    // Checked at each digit, so a long run of digits cannot overflow value, while leading zeros
    // pass.
    if (value > 65535) return 0;
    ++j;
  }
  if (j == i || j >= s.size() || s[j] != '>' || !ValidTag(static_cast<int>(value))) return 0;
  i = j + 1;
  return static_cast<int>(value);
}

int Fail(std::string* error, const std::string& why, std::size_t at) {
  if (error) *error = why + " at byte " + std::to_string(at);
  return kBadCommand;
}

}  // namespace

std::string DumpTaggedText(const Record& record) {
  std::string out;
  std::size_t size = 0;
  // The markup takes at most 15 bytes for a five-digit tag, 7 to open and 8 to close, so 16 a
  // field is enough.
  for (const auto& f : record.fields) size += f.data.size() + 16;
  out.reserve(size);
  for (const auto& f : record.fields) {
    const std::string tag = std::to_string(f.tag);
    out += '<';
    out += tag;
    out += '>';
    out += f.data;
    out += "</";
    out += tag;
    out += '>';
  }
  return out;
}

int ParseTaggedText(std::string_view s, std::vector<Field>& out, std::string* error) {
  std::vector<Field> fields;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i >= s.size()) break;
    const std::size_t groupStart = i;
    if (s[i] != '<') return Fail(error, "a group must start with '<' + tag + '>'", i);
    ++i;
    const int tag = ReadTag(s, i);
    if (tag == 0) return Fail(error, "a tag 1..65535 followed by '>' was expected", groupStart);
    const std::size_t contentStart = i;
    std::size_t close = std::string_view::npos;
    // Tries each "</" in turn. In "<10>a</b></010>" the first is followed by no tag and gives 0,
    // the second gives 10, so the content is "a</b>" and i moves past the group.
    for (std::size_t k = s.find("</", contentStart); k != std::string_view::npos; k = s.find("</", k + 1)) {
      std::size_t t = k + 2;
      if (ReadTag(s, t) == tag) {
        close = k;
        i = t;
        break;
      }
    }
    if (close == std::string_view::npos)
      return Fail(error, "the group of tag " + std::to_string(tag) + " has no closing tag", groupStart);
    const std::string_view content = s.substr(contentStart, close - contentStart);
    if (!ValidContent(content)) return Fail(error, "a NUL byte in the content", contentStart);
    fields.push_back(Field{tag, std::string(content)});
  }
  // Fields reach out only here, after the whole text has parsed; an error leaves out unchanged.
  out.insert(out.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
  return kOk;
}

}  // namespace tyxo
