#pragma once
// Internal to src/engine: loading the engine's character tables from text files. Each call replaces
// the process-wide tables (char_tables.h) in one step; a file that cannot be read or parsed changes
// nothing.
//   upper-case table: 256 decimal numbers, one a line; entry k is the upper case of byte k.
//   alphabet table:   decimal byte values, one a line: the bytes that count as letters.
// The argument is "@" followed by the file's path (Windows form or host path).
#include <string>
#include <string_view>

namespace tyxo::ix {

// 0, kCannotOpen (-103) when the file cannot be read, kCorrupt (-102) when it is malformed.
int LoadUpperCaseTable(std::string_view argument, std::string& error);
int LoadAlphabetTable(std::string_view argument, std::string& error);

}  // namespace tyxo::ix
