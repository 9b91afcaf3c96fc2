#pragma once
// Conversion of text between the database code page and the Windows code page.
// With no tables configured (106= empty) the conversions are the system's OEM <-> ANSI ones; with
// tables named by 106= and 107= they go through the two CodePageTables loaded at start-up.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct CodePageTable {
  std::array<std::int32_t, 256> entries{};
  bool loaded = false;  // a file was read into it
};

// The 106= and 107= settings as the configuration left them (both set or both empty).
void SetCodePageFiles(const std::string& dbToWindowsFile, const std::string& windowsToDbFile);

// Loads both tables; true when both were read. Shows message table entries 30, 31 and 32 and a
// file dialog for a missing file. Entries a file does not give, and entries that would map a
// non-zero byte to 0, keep their own byte. The tables are used only when both were read: with
// either missing, both directions stay on the system conversions, so that text read and written
// back keeps its bytes.
bool LoadCodePageTables();

// In place over NUL-terminated buffers (src may equal dst).
void ConvertDbToWindows(const char* src, char* dst);
void ConvertWindowsToDb(const char* src, char* dst);
std::string ConvertDbToWindows(std::string_view text);
std::string ConvertWindowsToDb(std::string_view text);

// The loaded tables, for inspection.
const CodePageTable& DbToWindowsTable();
const CodePageTable& WindowsToDbTable();
