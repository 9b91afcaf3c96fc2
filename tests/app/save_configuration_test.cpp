/*
 * Checks how SaveConfiguration edits an existing settings file: the LANG= line changes in place,
 * old numbered recent lines go, and the filled slots are appended at the end. Most tests put a
 * file on the test installation's C: drive, save a ProgramConfig built by hand and compare the
 * result byte for byte, so line ends count too. The last test goes round through ReadConfiguration
 * to show that both directions agree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/configuration.h"
#include "installation.h"
#include "testkit.h"

namespace {

// Sets the folder and drive that lead the save to C:\quorvel\quorvel.cip, plus the language. The
// recent slots keep their defaults, so a test that wants slot lines must fill them itself.
ProgramConfig Installed(const std::string& language) {
  ProgramConfig c;
  c.programFolder = "C:\\quorvel";
  c.programDrive = "C:";
  c.LANG = language;
  return c;
}

}  // namespace

TEST(SaveConfiguration, LanguageOnItsLineAndRecentSlotsAtTheEnd) {
  Installation inst;
  inst.Cip(Installation::Lines({"; Quorvel settings", "DATA=\\cat\\par\\", "1001=C:\\old\\a.par", "LANG=en",
                                "1002=C:\\old\\b.par", "MENU=\\cat\\menu\\", "PERFIL=ab"}));
  ProgramConfig c = Installed("fr");
  // Differs from the file's PERFIL=ab on purpose: the expected text keeps "ab", so this setting is
  // not written back.
  c.PERFIL = "cd";
  // A slot's key is 1001 plus its index and an empty slot writes no line. Index 0 gives 1001= and
  // index 2 gives 1003=; the gap at 1002 is not closed up.
  c.recent = {"C:\\cat\\par\\books.par", "", "C:\\cat\\par\\maps.par", "", ""};
  SaveConfiguration(c);
  EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip"),
            Installation::Lines({"; Quorvel settings", "DATA=\\cat\\par\\", "LANG=fr", "MENU=\\cat\\menu\\",
                                 "PERFIL=ab", "1001=C:\\cat\\par\\books.par", "1003=C:\\cat\\par\\maps.par"}));
}

TEST(SaveConfiguration, TheLanguageValueIsReplacedWhole) {
  // Whole file contents before and after a save with LANG "fr". An appended line takes the file's
  // own line end, and CR LF when there is none: "DATA=x" becomes "DATA=x", CR LF, "LANG=fr", CR
  // LF. A first line holding a semicolon counts as a comment, so "LANG=en;" stays and a real LANG=
  // line is added.
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"two letters", "LANG=en\r\nDATA=x\r\n", "LANG=fr\r\nDATA=x\r\n"},
      {"one letter", "LANG=e\r\nDATA=x\r\n", "LANG=fr\r\nDATA=x\r\n"},
      {"empty", "LANG=\r\nDATA=x\r\n", "LANG=fr\r\nDATA=x\r\n"},
      {"longer", "LANG=english\r\nDATA=x\r\n", "LANG=fr\r\nDATA=x\r\n"},
      {"last line without a line end", "DATA=x\r\nLANG=en", "DATA=x\r\nLANG=fr\r\n"},
      {"bare line feeds", "DATA=x\nLANG=e\n1001=old\n", "DATA=x\nLANG=fr\n1001=C:\\a.par\n"},
      {"missing", "DATA=x\r\n", "DATA=x\r\nLANG=fr\r\n"},
      {"missing, no last line end", "DATA=x", "DATA=x\r\nLANG=fr\r\n"},
      {"only in a comment first line", "LANG=en;\r\nDATA=x\r\n", "LANG=en;\r\nDATA=x\r\nLANG=fr\r\n"},
      {"missing, bare line feeds", "DATA=x\n", "DATA=x\nLANG=fr\n"},
  };
  for (const auto& c : cases) {
    Installation inst;
    inst.Cip(c.before);
    ProgramConfig config = Installed("fr");
    // Slot 0 is filled only where the file has a 1001= line; in the other cases it would append a
    // line their expected text lacks.
    if (c.before.find("1001=") != std::string::npos) config.recent[0] = "C:\\a.par";
    SaveConfiguration(config);
    EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip"), c.after) << c.name;
  }
}

TEST(SaveConfiguration, ALargeFileIsWrittenBackWhole) {
  Installation inst;
  std::string text = "; Quorvel settings\r\nLANG=en\r\nDATA=\\cat\\par\\\r\n";
  // Grows the text past the 10,000 bytes that SettingsText::Read keeps, so a save built on that
  // shortened text would lose the tail.
  for (int i = 0; text.size() < 20000; ++i) text += "; note " + std::to_string(i) + " keeps its place\r\n";
  text += "1001=C:\\old.par\r\nMSG=\\cat\\msg\\\r\n";
  inst.Cip(text);
  ProgramConfig c = Installed("fr");
  c.recent[0] = "C:\\new.par";
  SaveConfiguration(c);

  std::string expected = text;
  expected.replace(expected.find("LANG=en"), 7, "LANG=fr");
  // 17 is the 15 characters of the old slot line plus CR LF; the new slot line goes to the very
  // end, after MSG=.
  expected.erase(expected.find("1001=C:\\old.par\r\n"), 17);
  expected += "1001=C:\\new.par\r\n";
  EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip"), expected);
}

TEST(SaveConfiguration, ReplacesTheFileThroughATemporaryFile) {
  Installation inst;
  inst.Cip("LANG=en\r\n");
  const std::string host = inst.Temp().DriveC() + "/quorvel/quorvel.cip";
  struct stat before, after;
  ASSERT_EQ(::stat(host.c_str(), &before), 0);
  SaveConfiguration(Installed("fr"));
  ASSERT_EQ(::stat(host.c_str(), &after), 0);
  // Both files exist at the moment of the rename, so their inode numbers must differ; writing in
  // place would keep the old number.
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file is renamed over the old one";
  for (const auto& entry : std::filesystem::directory_iterator(inst.Temp().DriveC() + "/quorvel"))
    EXPECT_TRUE(entry.path().filename() == "quorvel.cip" || entry.path().filename() == "quorvel")
        << entry.path();
}

TEST(SaveConfiguration, EveryOldSlotLineGoesAndBrokenPathsAreNotWritten) {
  Installation inst;
  // Holds a repeated 1001= and a 1005= whose slot is now empty, so removing just the first match
  // or just the rewritten keys would fail.
  inst.Cip("1001=C:\\a.par\r\n1001=C:\\stale.par\r\nLANG=en\r\n1005=C:\\e.par\r\n");
  ProgramConfig c = Installed("en");
  // The second path contains a line break. Written out, it would add a DATA= line of its own to
  // the settings, so the whole slot is skipped.
  c.recent = {"C:\\b.par", "C:\\evil\r\nDATA=\\x\\", "", "", ""};
  SaveConfiguration(c);
  EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip"), "LANG=en\r\n1001=C:\\b.par\r\n");
}

TEST(SaveConfiguration, DoesNothingWithoutTheFileInTheProgramFolder) {
  Installation inst;
  inst.WriteC("elsewhere/quorvel.cip", "LANG=en\r\n");
  SaveConfiguration(Installed("fr"));
  EXPECT_FALSE(std::filesystem::exists(inst.Temp().DriveC() + "/quorvel/quorvel.cip"));
  EXPECT_EQ(inst.ReadC("elsewhere/quorvel.cip"), "LANG=en\r\n");
  ProgramConfig noFolder = Installed("fr");
  // The drive is still set here, yet an empty program folder alone is enough to leave the existing
  // file as it was.
  noFolder.programFolder.clear();
  inst.Cip("LANG=en\r\n");
  SaveConfiguration(noFolder);
  EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip"), "LANG=en\r\n");
}

TEST(SaveConfiguration, WhatIsWrittenIsReadBack) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  inst.Cip("[quorvel]\r\nDATA=\\cat\\par\\\r\nMENU=\\m\\\r\nMSG=\\s\\\r\nLANG=en\r\n1002=C:\\x[1]\\old.par\r\n");
  ProgramConfig c = Installed("de");
  c.recent = {"C:\\cat[2]\\a.par", "", "", "", "C:\\e.par"};
  SaveConfiguration(c);
  // Starts from defaults, so the language and slots compared below come from the file; slots
  // without a line must read back as empty.
  ProgramConfig read;
  StartupProfile startup;
  ASSERT_TRUE(ReadConfiguration(read, startup));
  EXPECT_EQ(read.LANG, "de");
  EXPECT_EQ(read.recent, c.recent);
  EXPECT_EQ(inst.ReadC("quorvel/quorvel.cip").substr(0, 11), "[quorvel]\r\n");
}
