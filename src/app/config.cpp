/*
 * Holds the process-wide settings objects and the rules that turn values from the settings files
 * into full paths. The rules only compute strings and do not check that a path exists.
 */
#include "app/config.h"

#include "platform/files.h"
#include "platform/paths.h"

ProgramConfig& Config() {
  static ProgramConfig config;
  return config;
}

DatabaseProfile& DbProfile() {
  static DatabaseProfile profile;
  return profile;
}

const LinkedDatabase* DatabaseProfile::FindLinked(std::string_view key) const {
  for (const auto& entry : linked)
    if (entry.key == key) return &entry;
  return nullptr;
}

std::string FindProgramFolder() {
  if (!platform::FileExists("quorvel")) return {};
  return platform::WorkingDirectoryWindows();
}

// An empty value has no ":" either, so it becomes the bare drive, such as "C:".
std::string ApplyDriveRule(const ProgramConfig& config, const std::string& value) {
  if (value.find(':') != std::string::npos) return value;
  return config.programDrive + value;
}

// With program folder "C:\app" and drive "C:", "log.txt" becomes "C:\app\log.txt" and "\log.txt"
// becomes "C:\log.txt".
std::string ApplyFileRule(const ProgramConfig& config, const std::string& value) {
  if (value.find(':') != std::string::npos) return value;
  if (!value.empty() && value[0] == '\\') return config.programDrive + value;
  // Without a program folder a relative name stays relative to the working directory.
  if (config.programFolder.empty()) return value;
  return config.programFolder + "\\" + value;
}

// Inserted text is not scanned again, and mixed-case forms such as "%Lang%" stay as they are.
std::string ApplyLanguageRule(const std::string& value, const std::string& language) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    if (value.compare(i, 6, "%lang%") == 0 || value.compare(i, 6, "%LANG%") == 0) {
      out += language;
      i += 6;
    } else {
      out += value[i++];
    }
  }
  return out;
}
