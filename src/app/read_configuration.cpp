#include <optional>
#include <string>

#include "app/configuration.h"
#include "app/prompt_dlg.h"
#include "app/settings_text.h"
#include "db/codepage_conversion.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/system.h"

namespace {

// A file name of the working directory in full, for messages.
std::string FullName(const std::string& file) {
  if (file.find(':') != std::string::npos || (!file.empty() && file[0] == '\\')) return file;
  return platform::WorkingDirectoryWindows() + "\\" + file;
}

// One pass's settings file: the name it is read from and, when it cannot be used, why.
struct PassFile {
  std::string name;
  bool chosen = false;  // picked in the open-file dialog
  std::string problem;
};

// The text of one pass's file. A file that does not exist is offered through an open-file
// dialog of that extension; a chosen file that cannot be opened either ends the process. A file
// that exists but cannot be read, or is empty, gives nothing and a problem.
std::optional<SettingsText> OpenPassFile(PassFile& file, const std::string& extension) {
  auto text = SettingsText::Read(file.name, true);
  if (!text && (platform::FileExists(file.name) || platform::FolderExists(file.name))) {
    file.problem = "it cannot be read";
    return std::nullopt;
  }
  if (!text) {
    platform::FileDialogRequest request;
    request.filter = platform::UpperWin1252(extension) + " Files (*." + extension + ")|*." + extension + "||";
    request.initialFolder = platform::WorkingDirectoryWindows();
    auto chosen = platform::GetPrompts().FileDialog(request);
    if (!chosen) return std::nullopt;
    text = SettingsText::Read(*chosen, true);
    if (!text) platform::ExitProgram(-1);
    file.name = *chosen;
    file.chosen = true;
  }
  if (text->Text().empty()) {
    file.problem = "it is empty";
    return std::nullopt;
  }
  return text;
}

std::string MarcCharacter(const std::optional<std::string>& value, char absent) {
  if (!value) return std::string(1, absent);
  return std::string(1, static_cast<char>(SettingsNumber(*value) & 0xFF));
}

// Shows the start-up prompt for a 0= value; false when it is cancelled.
bool AskStartupProfile(const std::string& value, StartupProfile& startup) {
  CPromptDlg dialog;
  dialog.SetMode(value.substr(0, 1));
  dialog.SetPrompt(value.size() > 1 ? value.substr(1) : std::string());
  if (platform::GetPrompts().RunDialog(dialog) != platform::IDOK) return false;
  startup.name = dialog.GetValue();
  startup.file = startup.name + ".par";
  startup.masked = dialog.IsMasked();
  return true;
}

// Reads the keys of one pass in their order. Keys whose default holds on the first pass only
// keep their value on the second pass when the profile lacks them. A mandatory key that is
// missing is named in missingKey; a cancelled start-up prompt leaves it empty.
bool ReadPass(const SettingsText& text, bool first, ProgramConfig& c, StartupProfile& startup, std::string& missingKey) {
  auto drive = [&c](const std::string& v) { return ApplyDriveRule(c, v); };
  auto file = [&c](const std::string& v) { return v.empty() ? v : ApplyFileRule(c, v); };
  auto mandatory = [&](const char* key) {
    auto v = text.Value(key);
    if (!v) missingKey = std::string(key) + "=";
    return v;
  };

  auto data = mandatory("DATA");
  if (!data) return false;
  c.DATA = drive(*data);

  if (auto v = text.Value("LANG")) c.LANG = v->empty() ? "en" : *v;
  else if (first) c.LANG = "en";

  auto menu = mandatory("MENU");
  if (!menu) return false;
  c.MENU = drive(*menu);
  auto msg = mandatory("MSG");
  if (!msg) return false;
  c.MSG = drive(*msg);

  if (auto v = text.Value("INTERVALZ")) {
    int seconds = SettingsNumber(*v);
    c.INTERVALZ = seconds != 0 && seconds < 20 ? "20" : *v;
  } else {
    c.INTERVALZ = "0";
  }
  if (auto v = text.Value("SERVERZ")) {
    c.SERVERZ = drive(*v);
  } else {
    c.SERVERZ.clear();
    c.INTERVALZ = "0";
  }
  c.PROXY = text.Value("PROXY").value_or("");
  auto gizmod = text.Value("GIZMOD");
  c.GIZMOD = gizmod ? drive(*gizmod) : "";
  c.MARCSUB = MarcCharacter(text.Value("MARCSUB"), '\x1F');
  c.MARCFIELD = MarcCharacter(text.Value("MARCFIELD"), '\x1E');
  c.MARCEND = MarcCharacter(text.Value("MARCEND"), '\x1D');
  c.delimiterKey = text.Value("8").value_or("%");

  // The help commands append page names to HELP=, so the program folder gets its separator.
  if (auto v = text.Value("HELP")) c.HELP = drive(ApplyLanguageRule(*v, c.LANG));
  else if (first) c.HELP = c.programFolder.empty() ? "" : c.programFolder + "\\";

  if (auto v = text.Value("UPDATE")) c.UPDATE = v->empty() ? 0 : SettingsNumber(*v);
  else if (first) c.UPDATE = 0;
  if (auto v = text.Value("DB")) c.DB = *v;
  else if (first) c.DB.clear();
  if (auto v = text.Value("939")) c.changeLogFile = ApplyFileRule(c, *v);
  else if (first) c.changeLogFile = "log.txt";
  // An empty table name stays empty: no tables.
  if (auto v = text.Value("106")) c.codePageToWindows = file(*v);
  else if (first) c.codePageToWindows.clear();
  if (auto v = text.Value("107")) c.codePageToDatabase = file(*v);
  else if (first) c.codePageToDatabase.clear();
  if (c.codePageToWindows.empty() || c.codePageToDatabase.empty()) {
    c.codePageToWindows.clear();
    c.codePageToDatabase.clear();
  }

  if (auto v = text.Value("0")) {
    c.startupPrompt = *v;
    if (first && !AskStartupProfile(*v, startup)) return false;
  } else if (first) {
    c.startupPrompt.clear();
  }

  auto perfil = text.Value("PERFIL");
  c.PERFIL = perfil && !perfil->empty() ? *perfil : "21";
  for (int slot = 0; slot < 5; ++slot) {
    if (auto v = text.Value(std::to_string(1001 + slot))) c.recent[static_cast<size_t>(slot)] = *v;
    else if (first) c.recent[static_cast<size_t>(slot)].clear();
  }
  return true;
}

}  // namespace

bool ReadConfiguration(ProgramConfig& config, StartupProfile& startup, std::string* problem) {
  config = ProgramConfig();
  startup = StartupProfile();
  config.programFolder = FindProgramFolder();
  config.programDrive = config.programFolder.substr(0, 2);
  std::string missingKey;
  // A masked answer at the start-up prompt names the profile, and is never shown.
  auto fail = [&](const PassFile& file, bool profile) {
    std::string what = missingKey.empty() ? file.problem : "the mandatory key " + missingKey + " is missing";
    std::string name = profile && startup.masked && !file.chosen ? std::string("of the start-up profile")
                                                                 : FullName(file.name);
    if (problem) *problem = what.empty() ? "" : "The settings file " + name + " cannot be used: " + what + ".";
    return false;
  };

  PassFile first{"quorvel.cip", false, ""};
  auto text = OpenPassFile(first, "cip");
  if (!text || !ReadPass(*text, true, config, startup, missingKey)) return fail(first, false);
  if (!startup.file.empty()) {
    PassFile second{startup.file, false, ""};
    text = OpenPassFile(second, "par");
    if (!text || !ReadPass(*text, false, config, startup, missingKey)) return fail(second, true);
  }
  SetCodePageFiles(config.codePageToWindows, config.codePageToDatabase);
  if (problem) problem->clear();
  return true;
}
