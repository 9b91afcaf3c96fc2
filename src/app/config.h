#pragma once
// The program's settings, global to the process, and the settings of the open database.
//
// ProgramConfig is read once at start-up from quorvel.cip and an optional personal start-up
// profile (ReadConfiguration, app/configuration.h); only the user-interface thread changes it
// afterwards (LANG=, PERFIL=, DB=, the recent slots). DatabaseProfile is read from <name>.par
// and the database's quorvel\quorvel2.cip each time a database is opened (OpenDatabaseProfile,
// app/database_profile.h).
//
// Members are named after their keys; the keys that are numbers (8=, 939=, 106=, 107=, 0=) by
// what they hold. Folders end with "\" as written in the file, because
// consumers append file names directly (MSG + "ms" + LANG + "21.mst").
//
// Path rules applied while reading:
//  - drive rule: a value without ":" gets the program drive in front ("\cat\data\" -> "C:\cat\data\");
//  - file rule: a value without ":" becomes program folder + "\" + value, or program drive +
//    value when it starts with "\"; other values stay as they are;
//  - language rule: "%lang%" and "%LANG%" become the current LANG value (before the drive rule).
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct ProgramConfig {
  // Folder of the program file found in the working directory, Windows form, no trailing "\";
  // empty when the program file is not there. The program drive is its first two characters.
  std::string programFolder;
  std::string programDrive;

  std::string DATA;               // DATA=      folder of the <name>.par profiles; mandatory; drive rule
  std::string LANG = "en";        // LANG=      interface language; absent or empty: "en"
  std::string MENU;               // MENU=      menu databases and engine character tables; mandatory; drive rule
  std::string MSG;                // MSG=       message databases; mandatory; drive rule
  std::string INTERVALZ = "0";    // INTERVALZ= seconds between background Z39.50 retrievals; 1..19 and
                                  //            negatives become "20"; "0" when SERVERZ= is absent
  std::string SERVERZ;            // SERVERZ=   folder of server.mst; drive rule
  std::string PROXY;              // PROXY=     proxy of the Z39.50 connections
  std::string GIZMOD;             // GIZMOD=    folder of the gizmod character-map database; drive rule
  std::string MARCSUB = "\x1F";   // MARCSUB=   ISO 2709 subfield delimiter, given as a decimal code
  std::string MARCFIELD = "\x1E"; // MARCFIELD= ISO 2709 field terminator, same form
  std::string MARCEND = "\x1D";   // MARCEND=   ISO 2709 record terminator, same form
  std::string delimiterKey = "%";  // 8=         character typed in the field grid for the subfield delimiter
  std::string HELP;               // HELP=      folder of the help pages; absent: program folder + "\";
                                  //            language rule, then drive rule
  int UPDATE = 0;                 // UPDATE=    1 = update the inverted file after each save
  std::string DB;                 // DB=        database opened at start-up (DATA + DB + ".par"); set by
                                  //            every profile read
  std::string changeLogFile = "log.txt";  // 939= change-log file; file rule
  std::string codePageToWindows;   // 106=       code-page table, database to Windows; file rule; empty stays empty
  std::string codePageToDatabase;  // 107=       code-page table, Windows to database; as 106=; when either
                                  //            is empty both are
  std::string startupPrompt;      // 0=         start-up prompt: first character the mode ("!" = masked),
                                  //            the rest the prompt text
  std::string PERFIL = "21";      // PERFIL=    menu profile code; absent or empty: "21"
  std::array<std::string, 5> recent;  // 1001= to 1005=  .par paths of the recent databases 1 to 5

  // Keys whose default holds on the first pass only keep, when a start-up profile lacks them,
  // the value of quorvel.cip: LANG, HELP, UPDATE, DB, 939=, 106=, 107=, 0=, 1001= to 1005=.
  // The others get their default again.
};

// The personal profile named at the start-up prompt.
struct StartupProfile {
  std::string name;  // the answer typed at the prompt (not to be shown when the prompt was masked)
  std::string file;  // name + ".par", in the working directory
  bool masked = false;
};

// A database linked by a line KEY=NAME of quorvel2.cip.
struct LinkedDatabase {
  std::string key;   // the text before the line's first "="
  std::string path;  // the linked database's folder + NAME, upper-cased, with a drive
};

struct DatabaseProfile {
  std::string name;        // title of the .par path (between its last "\" and the next ".")
  std::string folder;      // 2= of the .par file, drive rule
  int LDR = 9999;          // LDR=  leader base; absent, 0 or no quorvel2.cip: 9999 (no leader pseudo-fields)
  std::string WKST;        // WKST= default worksheet, quotes removed, upper-cased
  std::string DOTS;        // DOTS= punctuation database; drive rule
  std::string PROCFX;      // PROCFX= "1" applies proc.cnf at save
  std::string AUTONUMBER;  // AUTONUMBER= control-number counter file; empty: no control numbers
  std::string AUTOPREFIX;  // AUTOPREFIX= control-number prefix
  std::string LEADER5, LEADER6, LEADER7, LEADER17, LEADER18;  // leader defaults of new records
  std::string MANUAL;      // MANUAL= manual path; language rule, then drive rule; kept when absent
  std::vector<std::string> FORMATS;  // FORMATS= stored print formats; kept when absent
  std::vector<LinkedDatabase> linked;

  // The first linked database of that key, or nullptr.
  const LinkedDatabase* FindLinked(std::string_view key) const;
};

// The process-wide settings.
ProgramConfig& Config();
DatabaseProfile& DbProfile();

// The working directory in Windows form when it holds the program file "quorvel" (the
// installation folder holds a link to the executable), otherwise "".
std::string FindProgramFolder();

// Path rules (see above), given the program folder and drive of config.
std::string ApplyDriveRule(const ProgramConfig& config, const std::string& value);
std::string ApplyFileRule(const ProgramConfig& config, const std::string& value);
std::string ApplyLanguageRule(const std::string& value, const std::string& language);
