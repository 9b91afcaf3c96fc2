#pragma once
// Internal to src/platform: the 256-entry tables behind codepage.h, CP850 to and from
// Windows-1252 (one-to-one) and each of the two pages to Unicode.

namespace platform::tables {

extern const unsigned char kOemToAnsi[256];
extern const unsigned char kAnsiToOem[256];
extern const char16_t kWin1252ToUnicode[256];
extern const char16_t kCp850ToUnicode[256];

}  // namespace platform::tables
