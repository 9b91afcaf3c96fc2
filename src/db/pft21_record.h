#pragma once
// The print-format database (pft21.mst): one record per stored format, field 300 its name and
// field 301 its script. Worksheet formats (validation, procedures, a line's field validation)
// may be "@" + the name of such a format instead of the format text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pft21 {
inline constexpr int kName = 300;
inline constexpr int kScript = 301;
// The index definition written beside a new pft21.mst (no line end).
inline constexpr std::string_view kFstText = "300 0 v300";
}  // namespace pft21

// A stored format as the record editor lists it: its name upper-cased, and its MFN.
struct KeyMfn {
  std::string key;
  int mfn = 0;
};

// The key of a stored format's name (database text, upper-cased with the engine's table).
std::string StoredFormatKey(std::string_view name);

// The name in a reference "@" + name; nullopt when the text does not start with "@".
std::optional<std::string> StoredFormatReference(std::string_view format);

// The MFN of the first listed format (MFN order) whose key matches the name in any case; 0 when
// none does. The name is database text, like the keys.
int FindStoredFormat(const std::vector<KeyMfn>& formats, std::string_view name);
