/*
 * Converts text through 256-entry tables: one byte to one byte between CP850 and Windows-1252, and
 * by way of Unicode code points to and from UTF-8. The string and buffer forms use the same tables
 * as the single-byte ones, so they agree. Upper and lower case work the same way, from two tables
 * built on first use.
 */
#include "codepage.h"

#include <array>

#include "codepage_tables.h"

namespace platform {

unsigned char OemToAnsiByte(unsigned char b) { return tables::kOemToAnsi[b]; }
unsigned char AnsiToOemByte(unsigned char b) { return tables::kAnsiToOem[b]; }

std::string OemToAnsi(std::string_view oem) {
  std::string out(oem);
  // The cast to unsigned matters where char is signed: byte 0xE9 would otherwise index the table
  // at -23.
  for (auto& c : out) c = static_cast<char>(tables::kOemToAnsi[static_cast<unsigned char>(c)]);
  return out;
}

std::string AnsiToOem(std::string_view ansi) {
  std::string out(ansi);
  for (auto& c : out) c = static_cast<char>(tables::kAnsiToOem[static_cast<unsigned char>(c)]);
  return out;
}

// The length does not change and each byte is read before its place is written, so src and dst may
// be the same buffer; dst needs room for the final NUL too.
void OemToAnsiBuffer(const char* src, char* dst) {
  for (; *src; ++src, ++dst) *dst = static_cast<char>(tables::kOemToAnsi[static_cast<unsigned char>(*src)]);
  *dst = 0;
}

void AnsiToOemBuffer(const char* src, char* dst) {
  for (; *src; ++src, ++dst) *dst = static_cast<char>(tables::kAnsiToOem[static_cast<unsigned char>(*src)]);
  *dst = 0;
}

char16_t Win1252ToUnicode(unsigned char b) { return tables::kWin1252ToUnicode[b]; }

// Outside 0x80 to 0x9F a Windows-1252 byte equals its code point, so only those 32 entries are
// searched: U+20AC is found at byte 0x80, while U+0100 gives -1.
int UnicodeToWin1252(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
  for (int b = 0x80; b < 0xA0; ++b)
    if (tables::kWin1252ToUnicode[b] == c) return b;
  return -1;
}

// Lead byte first, then six bits in each following byte: U+20AC becomes E2 82 AC.
static void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Win1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char b : text) AppendUtf8(out, tables::kWin1252ToUnicode[b]);
  return out;
}

// Decodes one character per turn. A malformed sequence becomes U+FFFD, which Windows-1252 lacks,
// so it comes out as '?' and clears the lossless result like any other character that does not
// fit.
std::string Utf8ToWin1252(std::string_view s, bool* lossless) {
  std::string out;
  out.reserve(s.size());
  bool ok = true;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    int len = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F, len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F, len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07, len = 4;
    } else {
      c = 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up one byte only, so E2 82 at the end gives
    // two question marks.
    if (i + len > s.size()) {
      c = 0xFFFD;
      len = 1;
    } else {
      for (int k = 1; k < len; ++k) {
        unsigned char cb = static_cast<unsigned char>(s[i + k]);
        // Going on just one byte after a broken sequence keeps the byte that broke it: C3 41 gives
        // "?A".
        if ((cb & 0xC0) != 0x80) {
          c = 0xFFFD;
          len = 1;
          break;
        }
        // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is 0xE9.
        c = (c << 6) | (cb & 0x3F);
      }
    }
    i += len;
    int w = UnicodeToWin1252(c);
    if (w < 0) {
      ok = false;
      out += '?';
    } else {
      out += static_cast<char>(w);
    }
  }
  if (lossless) *lossless = ok;
  return out;
}

namespace {
// Both tables start as the identity, so a byte without a case partner, such as a digit or 0xDF,
// maps to itself.
struct CaseTables {
  std::array<unsigned char, 256> upper{}, lower{};
  CaseTables() {
    for (int b = 0; b < 256; ++b) upper[b] = lower[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) upper[b] = static_cast<unsigned char>(b - 32), lower[b - 32] = static_cast<unsigned char>(b);
    // Latin-1 letters: 0xE0-0xFE (except 0xF7) upper-case by -0x20.
    for (int b = 0xE0; b <= 0xFE; ++b) {
      // 0xF7 is the division sign and 0xD7 the multiplication sign, not a pair of letters.
      if (b == 0xF7) continue;
      upper[b] = static_cast<unsigned char>(b - 0x20);
      lower[b - 0x20] = static_cast<unsigned char>(b);
    }
    // The Windows-1252 extras: š/Š, œ/Œ, ž/Ž, ÿ/Ÿ.
    const unsigned char pairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (auto& p : pairs) upper[p[0]] = p[1], lower[p[1]] = p[0];
  }
};
// Building on the first call makes the tables ready even for code that runs during static
// initialization.
const CaseTables& Case() {
  static const CaseTables t;
  return t;
}
}  // namespace

unsigned char UpperWin1252(unsigned char b) { return Case().upper[b]; }
unsigned char LowerWin1252(unsigned char b) { return Case().lower[b]; }

std::string UpperWin1252(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(Case().upper[static_cast<unsigned char>(c)]);
  return out;
}

// Case mapping is byte for byte, so texts of different length cannot match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperWin1252(static_cast<unsigned char>(a[i])) != UpperWin1252(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string LowerWin1252(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(Case().lower[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace platform
