/*
 * Writes settings files into a temporary drive and checks what ReadConfiguration makes of them:
 * defaults, completed paths, mandatory keys and the file dialog used when the settings file is
 * missing. Most tests build an Installation first, because it sets the working directory in which
 * the program file and quorvel.cip are found, then call ReadNow and inspect the returned Read.
 * KeyCases is a shared table, checked once against a minimal file for the defaults and once
 * against a file holding all its lines. ScriptedPrompts answers the dialogs a read may open.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <string>

#include "app/configuration.h"
#include "app/prompt_dlg.h"
#include "db/codepage_conversion.h"
#include "installation.h"
#include "platform/paths.h"
#include "testkit.h"

namespace {

// The three keys without which a read fails. The paths have no drive, so tests can see it being
// added, and the text ends with a line end so that further lines can be appended directly.
const std::string kMandatory = "DATA=\\cat\\par\\\r\nMENU=\\cat\\menu\\\r\nMSG=\\cat\\msg\\\r\n";

struct Read {
  bool ok = false;
  ProgramConfig config;
  StartupProfile startup;
};

// Starts from a new Read each time, so no value carries over from an earlier read.
Read ReadNow() {
  Read r;
  r.ok = ReadConfiguration(r.config, r.startup);
  return r;
}

}  // namespace

namespace {

// Each key: the line that sets it, the value read from it, and its value when the file lacks it.
struct KeyCase {
  const char* line;
  // A function rather than a member pointer, because the values are strings, a number and slots of
  // an array; all are compared as text.
  std::function<std::string(const ProgramConfig&)> value;
  std::string given;
  std::string byDefault;
};

// The rows are also used together in one file, and some need each other: INTERVALZ counts only
// because SERVERZ is set, and both spellings of %lang% in HELP become fr because of the LANG row.
// The MARC values are decimal character codes, so 35 gives "#" and 36 gives "$". Keys 1001 and
// 1003 fill recent slots 0 and 2.
std::vector<KeyCase> KeyCases() {
  auto num = [](int n) { return std::to_string(n); };
  return {
      {"LANG=fr", [](const ProgramConfig& c) { return c.LANG; }, "fr", "en"},
      {"INTERVALZ=45", [](const ProgramConfig& c) { return c.INTERVALZ; }, "45", "0"},
      {"SERVERZ=\\cat\\z\\", [](const ProgramConfig& c) { return c.SERVERZ; }, "C:\\cat\\z\\", ""},
      {"PROXY=proxy.example:3128", [](const ProgramConfig& c) { return c.PROXY; }, "proxy.example:3128", ""},
      {"GIZMOD=D:\\giz\\", [](const ProgramConfig& c) { return c.GIZMOD; }, "D:\\giz\\", ""},
      {"MARCSUB=31", [](const ProgramConfig& c) { return c.MARCSUB; }, "\x1F", "\x1F"},
      {"MARCFIELD=35", [](const ProgramConfig& c) { return c.MARCFIELD; }, "#", "\x1E"},
      {"MARCEND=36", [](const ProgramConfig& c) { return c.MARCEND; }, "$", "\x1D"},
      {"8=$", [](const ProgramConfig& c) { return c.delimiterKey; }, "$", "%"},
      // The help pages are appended directly, so the folder gets its separator.
      {"HELP=\\help\\%lang%\\%LANG%\\", [](const ProgramConfig& c) { return c.HELP; }, "C:\\help\\fr\\fr\\",
       "C:\\quorvel\\"},
      {"UPDATE=1", [num](const ProgramConfig& c) { return num(c.UPDATE); }, "1", "0"},
      {"DB=books", [](const ProgramConfig& c) { return c.DB; }, "books", ""},
      {"PERFIL=ab", [](const ProgramConfig& c) { return c.PERFIL; }, "ab", "21"},
      {"1001=C:\\cat\\par\\books.par", [](const ProgramConfig& c) { return c.recent[0]; }, "C:\\cat\\par\\books.par", ""},
      {"1003=C:\\cat\\par\\codes.par", [](const ProgramConfig& c) { return c.recent[2]; }, "C:\\cat\\par\\codes.par", ""},
  };
}

}  // namespace

TEST(ReadConfiguration, ProgramFolderAndDefaultsOfAMinimalFile) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  inst.Cip(kMandatory);
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  const ProgramConfig& c = r.config;
  EXPECT_EQ(c.programFolder, "C:\\quorvel");
  EXPECT_EQ(c.programDrive, "C:");
  EXPECT_EQ(c.DATA, "C:\\cat\\par\\");
  EXPECT_EQ(c.MENU, "C:\\cat\\menu\\");
  EXPECT_EQ(c.MSG, "C:\\cat\\msg\\");
  for (const KeyCase& k : KeyCases()) EXPECT_EQ(k.value(c), k.byDefault) << k.line;
  // The default stays a bare name, while a name given under 939 is completed with the program
  // folder.
  EXPECT_EQ(c.changeLogFile, "log.txt");
  EXPECT_EQ(c.codePageToWindows, "");
  EXPECT_EQ(c.codePageToDatabase, "");
  EXPECT_EQ(c.startupPrompt, "");
  for (const auto& slot : c.recent) EXPECT_EQ(slot, "");
  EXPECT_TRUE(r.startup.file.empty());
}

TEST(ReadConfiguration, EveryKeyWithItsRules) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  std::string lines;
  for (const KeyCase& k : KeyCases()) lines += std::string(k.line) + "\r\n";
  inst.Cip(kMandatory + lines);
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  for (const KeyCase& k : KeyCases()) EXPECT_EQ(k.value(r.config), k.given) << k.line;
  // Slot 1 belongs to key 1002, which no row sets. It stays empty between its filled neighbours,
  // so the slots do not close up.
  EXPECT_EQ(r.config.recent[1], "");
}

TEST(ReadConfiguration, CommentFirstLineAndDataOnTheFirstLine) {
  // A semicolon anywhere in the first line makes that whole line a comment. In the last case this
  // drops DATA, a mandatory key, and the read fails; a semicolon on a later line does no such
  // harm.
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"comment first", "; Quorvel settings\r\nDATA=\\cat\\par\\\r\nMENU=\\m\\\r\nMSG=\\s\\\r\n", true},
      {"DATA first", "DATA=\\cat\\par\\\r\nMENU=\\m\\\r\nMSG=\\s\\\r\n; a comment\r\n", true},
      {"DATA on a comment line", "DATA=\\cat\\par\\ ; profiles\r\nMENU=\\m\\\r\nMSG=\\s\\\r\n", false},
  };
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    inst.Cip(c.text);
    Read r = ReadNow();
    EXPECT_EQ(r.ok, c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(r.config.DATA, "C:\\cat\\par\\") << c.name;
    }
  }
}

TEST(ReadConfiguration, BareLineFeedsAndSectionHeaders) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  // The header line is dropped before the comment rule looks at the first line. The "[" inside the
  // first recent path is not a header and must leave both paths whole.
  inst.Cip(Installation::Lines({"[quorvel]", "DATA=\\cat\\par\\", "MENU=\\m\\", "MSG=\\s\\", "LANG=fr",
                                "1001=C:\\cat[old]\\a.par", "1002=C:\\b.par"},
                               "\n"));
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.DATA, "C:\\cat\\par\\");
  EXPECT_EQ(r.config.LANG, "fr");
  EXPECT_EQ(r.config.recent[0], "C:\\cat[old]\\a.par");
  EXPECT_EQ(r.config.recent[1], "C:\\b.par");
}

TEST(ReadConfiguration, AMissingMandatoryKeyFails) {
  for (const char* missing : {"DATA=", "MENU=", "MSG="}) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    std::string text = kMandatory;
    // Removes the key's whole line with its line end. MENU= starts at 16 and its CR LF at 31, so
    // 31 + 2 - 16 = 17 characters go and the other two lines stay intact.
    text.erase(text.find(missing), text.find("\r\n", text.find(missing)) + 2 - text.find(missing));
    // A prompt after the missing key is never reached.
    inst.Cip(text + "0=!Who?\r\n");
    EXPECT_FALSE(ReadNow().ok) << missing;
  }
}

// Values below 20, negative ones included, are raised to 20, except 0, which keeps the timer off.
// Without SERVERZ even 45 becomes 0.
TEST(ReadConfiguration, IntervalRules) {
  struct Case {
    std::string lines;
    std::string interval;
  } cases[] = {
      {"INTERVALZ=5\r\nSERVERZ=\\z\\\r\n", "20"},
      {"INTERVALZ=0\r\nSERVERZ=\\z\\\r\n", "0"},
      {"INTERVALZ=45\r\nSERVERZ=\\z\\\r\n", "45"},
      {"INTERVALZ=-3\r\nSERVERZ=\\z\\\r\n", "20"},
      {"INTERVALZ=45\r\n", "0"},
      {"SERVERZ=\\z\\\r\n", "0"},
  };
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    inst.Cip(kMandatory + c.lines);
    Read r = ReadNow();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.config.INTERVALZ, c.interval) << c.lines;
  }
}

// A key that is present but empty gives the same result as a missing one.
TEST(ReadConfiguration, EmptyValuesOfLanguageProfileAndUpdate) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  inst.Cip(kMandatory + Installation::Lines({"LANG=", "UPDATE=", "PERFIL="}));
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.LANG, "en");
  EXPECT_EQ(r.config.UPDATE, 0);
  EXPECT_EQ(r.config.PERFIL, "21");
}

// A relative name goes below the program folder, a name with a leading backslash gets only the
// program drive, and a name with a drive stays as it is.
TEST(ReadConfiguration, FileRuleOfTheChangeLog) {
  struct Case {
    const char* value;
    const char* path;
  } cases[] = {
      {"log\\changes.txt", "C:\\quorvel\\log\\changes.txt"},
      {"\\logs\\c.txt", "C:\\logs\\c.txt"},
      {"D:\\c.txt", "D:\\c.txt"},
  };
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    inst.Cip(kMandatory + "939=" + c.value + "\r\n");
    Read r = ReadNow();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.config.changeLogFile, c.path) << c.value;
  }
}

TEST(ReadConfiguration, CodePageTablesNeedBothNames) {
  // If either name is empty or absent, both results are empty. With both given, each follows the
  // same path rule as the change log.
  struct Case {
    std::string lines;
    std::string to, from;
  } cases[] = {
      {"106=\r\n107=out.tab\r\n", "", ""},
      {"106=in.tab\r\n", "", ""},
      {"106=in.tab\r\n107=\\tabs\\out.tab\r\n", "C:\\quorvel\\in.tab", "C:\\tabs\\out.tab"},
  };
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    inst.Cip(kMandatory + c.lines);
    Read r = ReadNow();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.config.codePageToWindows, c.to) << c.lines;
    EXPECT_EQ(r.config.codePageToDatabase, c.from) << c.lines;
  }
}

TEST(ReadConfiguration, CodePageFilesReachTheConversion) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  std::string table;
  // One decimal number per line for each of the 256 codes. Every code maps to itself except 65
  // ("A"), which gives 66 ("B"), so a conversion that took place can be seen.
  for (int k = 0; k < 256; ++k) table += std::to_string(k == 'A' ? 'B' : k) + "\r\n";
  inst.WriteC("quorvel/tabs/in.tab", table);
  inst.WriteC("quorvel/tabs/out.tab", table);
  inst.Cip(kMandatory + "106=tabs\\in.tab\r\n107=tabs\\out.tab\r\n");
  ASSERT_TRUE(ReadNow().ok);
  // Takes no file names, so it can only find the tables if ReadConfiguration has already passed
  // them on.
  ASSERT_TRUE(LoadCodePageTables());
  EXPECT_EQ(ConvertDbToWindows(std::string("A")), "B");
  // The names are kept outside this test's objects, so they are cleared before the temporary
  // folder goes.
  SetCodePageFiles("", "");
}

TEST(ReadConfiguration, WithoutTheProgramFileFolderAndDriveStayEmpty) {
  // Without the program file no folder or drive is found, so nothing can be put in front of the
  // paths and DATA stays as written.
  Installation inst(false);
  testkit::ScriptedPrompts prompts;
  inst.Cip(kMandatory + "939=log\\c.txt\r\n");
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.programFolder, "");
  EXPECT_EQ(r.config.programDrive, "");
  EXPECT_EQ(r.config.DATA, "\\cat\\par\\");
  EXPECT_EQ(r.config.HELP, "");
  // A relative name stays relative to the working directory instead of going to a drive root.
  EXPECT_EQ(r.config.changeLogFile, "log\\c.txt");
}

TEST(ReadConfiguration, AProgramFolderOutsideTheMappedDrives) {
  testkit::TempFolder tmp;  // the working directory <tmp>/work is under no mapped drive
  testkit::ScriptedPrompts prompts;
  // The program file is needed here too, since the folder and drive are taken from where it lies.
  tmp.Write("work/quorvel", "x");
  tmp.Write("work/quorvel.cip", kMandatory);
  Read r = ReadNow();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.config.programDrive, "Z:");
  EXPECT_EQ(r.config.programFolder, platform::WorkingDirectoryWindows());
  // The drive found for the program folder is also the one put in front of paths that have none.
  EXPECT_EQ(r.config.DATA, "Z:\\cat\\par\\");
}

TEST(ReadConfiguration, AMissingFileIsOfferedThroughADialog) {
  Installation inst;
  inst.WriteC("elsewhere/site.cip", kMandatory + "LANG=de\r\n");
  {
    testkit::ScriptedPrompts prompts;
    // No value stands for a cancelled dialog, and the read then fails without ending the program.
    prompts.ExpectFileDialog(std::nullopt);
    EXPECT_FALSE(ReadNow().ok);
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    EXPECT_EQ(prompts.FileRequests()[0].filter, "CIP Files (*.cip)|*.cip||");
    EXPECT_EQ(prompts.FileRequests()[0].initialFolder, "C:\\quorvel");
    EXPECT_FALSE(prompts.FileRequests()[0].save);
  }
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectFileDialog("C:\\elsewhere\\site.cip");
    Read r = ReadNow();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.config.LANG, "de");
  }
  {
    testkit::ScriptedPrompts prompts;
    // Turns the program's exit into an ExitCalled exception, so the test can look at the code. The
    // line after ReadNow is reached only if the read returned.
    testkit::ExitTrap trap;
    prompts.ExpectFileDialog("C:\\elsewhere\\none.cip");
    try {
      ReadNow();
      ADD_FAILURE() << "an unreadable chosen file must end the program";
    } catch (const testkit::ExitCalled& exit) {
      EXPECT_EQ(exit.code, -1);
    }
    EXPECT_TRUE(prompts.Shown().empty());
  }
}
