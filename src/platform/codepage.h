#pragma once
// Byte-level code pages. Windows text is Windows-1252; the "OEM" page is CP850.
// The OEM <-> ANSI conversions are one-to-one over all 256 bytes, so text survives a round trip.
#include <string>
#include <string_view>

namespace platform {

unsigned char OemToAnsiByte(unsigned char b);
unsigned char AnsiToOemByte(unsigned char b);

// Whole-string conversions (every byte, NUL included).
std::string OemToAnsi(std::string_view oem);
std::string AnsiToOem(std::string_view ansi);
// In place over a NUL-terminated buffer, like the Windows calls they stand in for.
void OemToAnsiBuffer(const char* src, char* dst);
void AnsiToOemBuffer(const char* src, char* dst);

// Windows-1252 <-> UTF-8. The five bytes Windows-1252 leaves undefined map to the C1 controls
// of the same value, so every byte string converts and comes back unchanged.
std::string Win1252ToUtf8(std::string_view text);
// Characters outside Windows-1252 become '?'; *lossless (when given) tells whether any did.
std::string Utf8ToWin1252(std::string_view utf8, bool* lossless = nullptr);
char16_t Win1252ToUnicode(unsigned char b);
// -1 when Windows-1252 cannot hold the character.
int UnicodeToWin1252(char32_t c);

// Upper-casing of Windows text by Windows-1252 rules (not the C locale).
unsigned char UpperWin1252(unsigned char b);
std::string UpperWin1252(std::string_view text);
// Two Windows texts equal without regard to case (Windows-1252 rules).
bool SameIgnoringCase(std::string_view a, std::string_view b);
unsigned char LowerWin1252(unsigned char b);
std::string LowerWin1252(std::string_view text);

}  // namespace platform
