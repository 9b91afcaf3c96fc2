#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration.h"
#include "app/settings_text.h"
#include "platform/files.h"

namespace {

bool HoldsLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

void SaveConfiguration(const ProgramConfig& config) {
  if (config.programFolder.empty()) return;
  const std::string file = config.programFolder + "\\quorvel.cip";
  std::string whole;
  if (!platform::ReadFile(file, whole)) return;

  // Keys are found as the reader finds them, over the whole file.
  const SettingsText text(whole, true);
  const std::string eol = text.LineEnd();

  // Edits as (begin, end, replacement) on the original text, applied from the back.
  struct Edit {
    std::size_t begin, end;
    std::string with;
  };
  std::vector<Edit> edits;
  auto lang = text.Find("LANG");
  if (lang) edits.push_back({lang->valueBegin, lang->valueEnd, config.LANG});
  for (int slot = 0; slot < 5; ++slot)
    for (const auto& line : text.FindAll(std::to_string(1001 + slot))) edits.push_back({line.begin, line.end, ""});
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
  std::string out = whole;
  for (const auto& e : edits) out.replace(e.begin, e.end - e.begin, e.with);

  if (!out.empty() && out.back() != '\n') out += eol;
  if (!lang) out += "LANG=" + config.LANG + eol;
  for (int slot = 0; slot < 5; ++slot) {
    const std::string& path = config.recent[static_cast<size_t>(slot)];
    // A path with a line break would split into lines of its own.
    if (path.empty() || HoldsLineBreak(path)) continue;
    out += std::to_string(1001 + slot) + "=" + path + eol;
  }
  platform::WriteFileReplace(file, out);
}
