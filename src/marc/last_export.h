#pragma once
// The export's bookkeeping in a catalogue's settings file (quorvel\quorvel2.cip): the time stamp of
// the last export (LASTEXPORTDATE=) and the tag of the date field it used (LASTEXPORTTAG=), so that
// the next export can continue from there.
//
// The file is read whole and written back through a temporary file, so that every other line
// stays as it was. A key is found at the start of a line, the first line included; its value runs
// to the end of its line (CR LF or LF). A key already present gets its new value in place; a
// missing one is appended as a line of its own, ending as the file's lines end (CR LF unless its
// first line ends with a bare LF). A file that is missing or holds no more than one byte is not
// written: the export is then not recorded.
#include <optional>
#include <string>
#include <string_view>

namespace last_export {

inline constexpr std::string_view kDateKey = "LASTEXPORTDATE=";
inline constexpr std::string_view kTagKey = "LASTEXPORTTAG=";
// The tag recorded when the export named no date field.
inline constexpr std::string_view kDefaultTag = "005";

// The value of the first line of text that starts with key (key with its "="), without its line
// end; nullopt when no line starts with it.
std::optional<std::string> KeyValue(std::string_view text, std::string_view key);
// text with key's value replaced on the first line that starts with it, or the line key + value
// appended when none does.
std::string ReplaceKeyValue(std::string text, std::string_view key, std::string_view value);

struct Record {
  std::string date;  // "" when the file or the key is missing
  std::string tag;
};

// What the settings file (Windows path) holds.
Record LoadLastExport(const std::string& settingsFile);
// Records an export: false when the file is missing, holds one byte or less, or cannot be
// written (it then stays as it was).
bool SaveLastExport(const std::string& settingsFile, const std::string& timestamp, const std::string& tag);

}  // namespace last_export
