/*
 * Declares the byte conversion tables, each indexed by an unsigned byte value from 0 to 255.
 */
#pragma once

namespace platform::tables {

extern const unsigned char kOemToAnsi[256];
extern const unsigned char kAnsiToOem[256];
extern const char16_t kWin1252ToUnicode[256];
extern const char16_t kCp850ToUnicode[256];

}  // namespace platform::tables
