/*
 * Turns a .par path into the settings of an open database. OpenDatabaseProfile works in stages: it
 * reads the profile, takes the name from the path, resolves the folder from key 2, checks that the
 * master file exists and then passes quorvel2.cip to ReadDatabaseSettings. Each stage writes
 * directly into the caller's objects, so the name and config.DB have already changed when a later
 * stage returns false.
 */
#include "app/database_profile.h"

#include <optional>

#include "app/settings_text.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

// The path of a database linked by KEY=NAME: the folder of DATA + NAME + ".par" followed by
// NAME (NAME alone without such a profile), with the program drive, upper-cased.
std::string LinkedPath(const ProgramConfig& config, const std::string& name) {
  // With the drive "C:", NAME "names" and a names.par holding 2=\cat\auth\, the result is
  // "C:\CAT\AUTH\NAMES".
  std::string path = name;
  if (auto par = SettingsText::Read(config.DATA + name + ".par")) {
    if (auto folder = par->ValueAnywhere("2")) path = *folder + name;
  }
  if (path.find(':') == std::string::npos) path = config.programDrive + path;
  return platform::UpperWin1252(path);
}

void ReadDatabaseSettings(const SettingsText& text, const ProgramConfig& config, DatabaseProfile& profile) {
  for (const auto& entry : text.Entries()) {
    if (entry.key == "LDR" || entry.key == "MANUAL" || (entry.firstLine && entry.key == "FORMATS")) continue;
    profile.linked.push_back({entry.key, LinkedPath(config, entry.value)});
  }

  auto ldr = text.Value("LDR");
  profile.LDR = ldr ? SettingsNumber(*ldr) : 0;
  if (profile.LDR == 0) profile.LDR = 9999;

  auto wkst = text.Value("WKST");
  // The first and last characters are cut without looking at them, so "marc" in quotes becomes
  // MARC. The size test comes first because size() - 2 would wrap round for a shorter value.
  profile.WKST = wkst && wkst->size() >= 2 ? platform::UpperWin1252(wkst->substr(1, wkst->size() - 2)) : "";
  auto dots = text.Value("DOTS");
  profile.DOTS = dots ? ApplyDriveRule(config, *dots) : "";
  struct Plain {
    const char* key;
    std::string DatabaseProfile::*member;
  };
  static const Plain kPlain[] = {
      {"PROCFX", &DatabaseProfile::PROCFX},     {"AUTONUMBER", &DatabaseProfile::AUTONUMBER},
      {"AUTOPREFIX", &DatabaseProfile::AUTOPREFIX}, {"LEADER5", &DatabaseProfile::LEADER5},
      {"LEADER6", &DatabaseProfile::LEADER6},   {"LEADER7", &DatabaseProfile::LEADER7},
      {"LEADER17", &DatabaseProfile::LEADER17}, {"LEADER18", &DatabaseProfile::LEADER18},
  };
  // An absent key stores an empty string, so nothing from the previously opened database remains
  // in these members. A further key of this kind needs only a row in the table.
  for (const auto& p : kPlain) profile.*p.member = text.Value(p.key).value_or("");

  if (auto manual = text.Value("MANUAL")) profile.MANUAL = ApplyDriveRule(config, ApplyLanguageRule(*manual, config.LANG));
  if (auto formats = text.Value("FORMATS")) {
    profile.FORMATS.clear();
    std::size_t start = 0;
    // Empty parts are skipped: "A,,B" gives A and B. After the last part start becomes size + 1,
    // which ends the loop.
    while (start <= formats->size()) {
      std::size_t comma = formats->find(',', start);
      if (comma == std::string::npos) comma = formats->size();
      if (comma > start) profile.FORMATS.push_back(formats->substr(start, comma - start));
      start = comma + 1;
    }
  }
}

}  // namespace

// A "/" also ends the folder part. "C:\cat\books.old.par" gives "books".
std::string PathTitle(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.find('.', begin);
  return path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
}

bool OpenDatabaseProfile(const std::string& parPath, ProgramConfig& config, DatabaseProfile& profile) {
  profile.linked.clear();

  std::string path = parPath;
  auto par = SettingsText::Read(path);
  if (!par) {
    platform::FileDialogRequest request;
    request.filter = "PAR Files (*.par)|*.par||";
    request.initialFolder = config.DATA;
    path = platform::GetPrompts().FileDialog(request).value_or("");
    // A cancelled dialog leaves path empty, so par stays unset and the function gives up. A chosen
    // file replaces path, and the name below then comes from that file.
    if (!path.empty()) par = SettingsText::Read(path);
    if (!par) return false;
  }
  profile.name = PathTitle(path);
  config.DB = profile.name;

  auto folder = par->ValueAnywhere("2");
  if (!folder) {
    platform::ShowMessage(Msg(msg::kNoDatabaseFolder));
    return false;
  }
  profile.folder = ApplyDriveRule(config, *folder);

  std::string master = profile.folder + profile.name + ".mst";
  if (!platform::FileExists(master)) {
    platform::ShowMessage(master + "\n" + Msg(msg::kDatabaseFileMissing));
    return false;
  }

  auto settings = SettingsText::Read(profile.folder + "quorvel\\quorvel2.cip");
  // The settings file is optional. Without it the database still opens, and this branch sets only
  // LDR.
  if (!settings) {
    profile.LDR = 9999;
    return true;
  }
  ReadDatabaseSettings(*settings, config, profile);
  return true;
}
