#include "marc/iso2709_reader.h"
#include "platform/decimal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kFieldTerminator = '\x1E';
constexpr char kSubfieldDelimiter = '\x1F';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;
constexpr std::size_t kGroupOverhead = 11;  // "<", ">", "</", ">" around a three-character tag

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
// The directory's numbers are at most five characters wide, so the value cannot overflow.
long long Number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const long long value = platform::ReadDigits(s, i).value_or(0);
  return negative ? -value : value;
}

char* Put(char* d, std::string_view s) {
  if (!s.empty()) std::memcpy(d, s.data(), s.size());
  return d + s.size();
}

char Bracketed(char c) { return c == '<' ? '[' : c == '>' ? ']' : c; }

char* PutTag(char* d, std::string_view tag) {
  for (char c : tag) *d++ = Bracketed(c);
  return d;
}

// Content with 0x1F -> "^", "<" -> "[", ">" -> "]". Sixteen bytes at a time where SSE2 is
// there: field data is mostly plain text, so most blocks are copied as they are.
char* PutContent(char* d, std::string_view s) {
  const char* src = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i delimiter = _mm_set1_epi8(kSubfieldDelimiter), less = _mm_set1_epi8('<'),
                greater = _mm_set1_epi8('>');
  const __m128i caret = _mm_set1_epi8('^'), open = _mm_set1_epi8('['), close = _mm_set1_epi8(']');
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i m1 = _mm_cmpeq_epi8(v, delimiter), m2 = _mm_cmpeq_epi8(v, less),
                  m3 = _mm_cmpeq_epi8(v, greater);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m1, m2), m3)) != 0) {
      v = _mm_or_si128(_mm_andnot_si128(m1, v), _mm_and_si128(m1, caret));
      v = _mm_or_si128(_mm_andnot_si128(m2, v), _mm_and_si128(m2, open));
      v = _mm_or_si128(_mm_andnot_si128(m3, v), _mm_and_si128(m3, close));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
  }
#endif
  for (; i < n; ++i) d[i] = src[i] == kSubfieldDelimiter ? '^' : Bracketed(src[i]);
  return d + n;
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

  // The contents of all groups together get at most the input's length, so the output stays
  // within this bound whatever the directory says.
  const std::size_t entries = (directoryLength + kEntryLength - 1) / kEntryLength;
  std::string out(2 * leaderTag.size() + 5 + leader.size() + entries * kGroupOverhead + record.size(), '\0');
  char* d = out.data();
  *d++ = '<';
  d = Put(d, leaderTag);
  *d++ = '>';
  d = Put(d, leader);
  *d++ = '<';
  *d++ = '/';
  d = Put(d, leaderTag);
  *d++ = '>';

  std::size_t budget = record.size();
  for (std::size_t offset = 0; offset < directoryLength; offset += kEntryLength) {
    const auto off = static_cast<long long>(offset);
    const std::string_view tag = Clamped(directory, off, 3);
    const long long length = Number(Clamped(directory, off + 3, 4));
    const long long start = Number(Clamped(directory, off + 7, 5));
    std::string_view content = Clamped(record, dataStart + start, length - 1);
    if (content.size() > budget) content = content.substr(0, budget);
    budget -= content.size();
    *d++ = '<';
    d = PutTag(d, tag);
    *d++ = '>';
    d = PutContent(d, content);
    *d++ = '<';
    *d++ = '/';
    d = PutTag(d, tag);
    *d++ = '>';
  }
  out.resize(static_cast<std::size_t>(d - out.data()));
  return out;
}
