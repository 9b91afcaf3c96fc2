#include "marc/iso2709_reader.h"

#include <array>
#include <cstring>

namespace {

constexpr char kFieldTerminator = '\x1E';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;

// Byte translation of content and tags: 0x1F -> '^', '<' -> '[', '>' -> ']'.
constexpr std::array<char, 256> MakeContentTable(bool subfields) {
  std::array<char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<char>(i);
  if (subfields) t[0x1F] = '^';
  t['<'] = '[';
  t['>'] = ']';
  return t;
}
constexpr auto kContentTable = MakeContentTable(true);
constexpr auto kTagTable = MakeContentTable(false);

// text[start, count] with clamping: a start before the text is its beginning, a negative count
// is 0, and a range running past the end stops there.
std::string_view Clamped(std::string_view text, long long start, long long count) {
  if (start < 0) start = 0;
  if (count <= 0 || start >= static_cast<long long>(text.size())) return {};
  const auto available = static_cast<long long>(text.size()) - start;
  return text.substr(static_cast<std::size_t>(start),
                     static_cast<std::size_t>(count < available ? count : available));
}

// The decimal value of the leading digits, after blanks and an optional sign; 0 without digits.
// The directory's fields are at most five characters wide, so the value cannot overflow.
long long Number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
  return negative ? -value : value;
}

void AppendTranslated(std::string& out, std::string_view s, const std::array<char, 256>& table) {
  const std::size_t at = out.size();
  out.resize(at + s.size());
  char* d = out.data() + at;
  for (std::size_t i = 0; i < s.size(); ++i) d[i] = table[static_cast<unsigned char>(s[i])];
}

// One group of a directory entry: tag and content translated.
void AppendFieldGroup(std::string& out, std::string_view tag, std::string_view content) {
  out += '<';
  AppendTranslated(out, tag, kTagTable);
  out += '>';
  AppendTranslated(out, content, kContentTable);
  out += "</";
  AppendTranslated(out, tag, kTagTable);
  out += '>';
}

}  // namespace

std::string Iso2709ToFieldText(std::string_view record, std::string_view leaderTag) {
  const std::string_view leader = Clamped(record, 0, kLeaderLength);

  std::size_t directoryLength = 0;
  if (const void* fs = record.empty() ? nullptr : std::memchr(record.data(), kFieldTerminator, record.size())) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(fs) - record.data());
    if (at > kLeaderLength) directoryLength = at - kLeaderLength;
  }
  const std::string_view directory = Clamped(record, kLeaderLength, static_cast<long long>(directoryLength));
  const long long dataStart = static_cast<long long>(kLeaderLength + directoryLength + 1);

  // Each group costs 11 characters around a three-character tag; the contents share a budget of
  // the input's length.
  const std::size_t entries = (directoryLength + kEntryLength - 1) / kEntryLength;
  std::string out;
  out.reserve(2 * leaderTag.size() + 5 + leader.size() + entries * 11 + record.size());

  out += '<';
  out += leaderTag;
  out += '>';
  out += leader;
  out += "</";
  out += leaderTag;
  out += '>';

  std::size_t budget = record.size();
  for (std::size_t offset = 0; offset < directoryLength; offset += kEntryLength) {
    const auto off = static_cast<long long>(offset);
    const std::string_view tag = Clamped(directory, off, 3);
    const long long length = Number(Clamped(directory, off + 3, 4));
    const long long start = Number(Clamped(directory, off + 7, 5));
    std::string_view content = Clamped(record, dataStart + start, length - 1);
    if (content.size() > budget) content = content.substr(0, budget);
    budget -= content.size();
    AppendFieldGroup(out, tag, content);
  }
  return out;
}
