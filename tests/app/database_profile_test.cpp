/*
 * Opens small databases, written to a temporary drive, through OpenDatabaseProfile and checks what
 * lands in the DatabaseProfile, the ProgramConfig and the prompts. Each test that opens one
 * creates its Installation first, since that makes the drive and sets the working directory.
 * Scripted prompts stand in for the user and are given their expectations before the call. Several
 * tests reuse one profile object, because what survives from an earlier open is part of what they
 * check.
 */
#include "app/database_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "db/message_table.h"
#include "installation.h"
#include "testkit.h"

namespace {

ProgramConfig Cataloguing() {
  ProgramConfig c;
  c.programFolder = "C:\\quorvel";
  c.programDrive = "C:";
  c.DATA = "C:\\cat\\par\\";
  c.LANG = "es";
  return c;
}

// A database "books" with its profile, master file and, when given, its settings file.
void Books(const Installation& inst, const std::string& settings) {
  // The 2= line names the database folder, without a drive. The master file can be empty, as its
  // presence is enough, and empty settings mean no settings file rather than an empty one.
  inst.WriteC("cat/par/books.par", "; Books\r\n2=\\cat\\books\\\r\n");
  inst.WriteC("cat/books/books.mst", "");
  if (!settings.empty()) inst.WriteC("cat/books/quorvel/quorvel2.cip", settings);
}

}  // namespace

TEST(DatabaseProfile, ReadsTheProfileAndTheDatabaseSettings) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  Books(inst, Installation::Lines({"LDR=12", "WKST=\"Libros\"", "DOTS=\\cat\\dots\\punct", "PROCFX=1",
                                   "AUTONUMBER=C:\\cat\\books\\count.txt", "AUTOPREFIX=BK", "LEADER5=n",
                                   "LEADER6=a", "LEADER7=m", "LEADER17=7", "LEADER18=a",
                                   "MANUAL=\\man\\%lang%\\books.htm", "FORMATS=brief,full,isbd", "LIB=CODES",
                                   "AUT=authors"}));
  // Gives the linked name CODES a profile of its own, so LIB resolves to that folder plus the
  // name, in capitals: C:\CODES\CODES.
  inst.WriteC("cat/par/CODES.par", "2=\\codes\\\r\n");
  ProgramConfig config = Cataloguing();
  DatabaseProfile p;
  ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\books.par", config, p));
  EXPECT_EQ(p.name, "books");
  EXPECT_EQ(config.DB, "books");
  EXPECT_EQ(p.folder, "C:\\cat\\books\\");
  EXPECT_EQ(p.LDR, 12);
  EXPECT_EQ(p.WKST, "LIBROS");
  EXPECT_EQ(p.DOTS, "C:\\cat\\dots\\punct");
  EXPECT_EQ(p.PROCFX, "1");
  EXPECT_EQ(p.AUTONUMBER, "C:\\cat\\books\\count.txt");
  EXPECT_EQ(p.AUTOPREFIX, "BK");
  // Joined in the order 5, 6, 7, 17, 18, the values n, a, m, 7, a are checked in one comparison.
  EXPECT_EQ(p.LEADER5 + p.LEADER6 + p.LEADER7 + p.LEADER17 + p.LEADER18, "nam7a");
  EXPECT_EQ(p.MANUAL, "C:\\man\\es\\books.htm");
  EXPECT_EQ(p.FORMATS, (std::vector<std::string>{"brief", "full", "isbd"}));

  const LinkedDatabase* lib = p.FindLinked("LIB");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->path, "C:\\CODES\\CODES");
  // Without a profile of its own a linked name is taken as it is.
  ASSERT_NE(p.FindLinked("AUT"), nullptr);
  // The name gets capitals and the drive, but no folder and no backslash.
  EXPECT_EQ(p.FindLinked("AUT")->path, "C:AUTHORS");
  // LDR= and MANUAL= are settings, not links; the other settings' lines are listed too.
  EXPECT_EQ(p.FindLinked("LDR"), nullptr);
  EXPECT_EQ(p.FindLinked("MANUAL"), nullptr);
  EXPECT_NE(p.FindLinked("WKST"), nullptr);
  EXPECT_NE(p.FindLinked("FORMATS"), nullptr);
  EXPECT_TRUE(prompts.Shown().empty());
}

// The second and third cases show that position matters: FORMATS on the first line is missing from
// the links, but after a comment line it is listed. The last case has bare line feeds and LDR=0.
TEST(DatabaseProfile, TheFirstLineOfTheSettingsFile) {
  struct Case {
    std::string settings;
    std::vector<std::string> keys;
  } cases[] = {
      {"LIB=CODES\r\nAUT=A\r\n", {"LIB", "AUT"}},
      {"FORMATS=a,b\r\nAUT=A\r\n", {"AUT"}},
      {"; links\r\nAUT=A\r\nFORMATS=a\r\n", {"AUT", "FORMATS"}},
      {"LDR=0\nAUT=A\n", {"AUT"}},
  };
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    Books(inst, c.settings);
    ProgramConfig config = Cataloguing();
    DatabaseProfile p;
    ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\books.par", config, p));
    std::vector<std::string> keys;
    for (const auto& l : p.linked) keys.push_back(l.key);
    EXPECT_EQ(keys, c.keys) << c.settings;
    // A missing LDR and LDR=0 both end as 9999.
    EXPECT_EQ(p.LDR, 9999) << c.settings;
  }
}

// One profile object goes through books, maps, books again and films, so the order of the opens
// decides each expected value. Maps has a settings file with a single link; films has none.
TEST(DatabaseProfile, SettingsLeftFromThePreviousDatabase) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  ProgramConfig config = Cataloguing();
  DatabaseProfile p;
  Books(inst, "LDR=5\r\nWKST=\"A\"\r\nPROCFX=1\r\nMANUAL=\\m.htm\r\nFORMATS=x\r\nLIB=CODES\r\n");
  ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\books.par", config, p));

  // A settings file without those keys empties the first group and keeps MANUAL and FORMATS.
  inst.WriteC("cat/par/maps.par", "2=\\cat\\maps\\\r\n");
  inst.WriteC("cat/maps/maps.mst", "");
  inst.WriteC("cat/maps/quorvel/quorvel2.cip", "AUT=A\r\n");
  ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\maps.par", config, p));
  EXPECT_EQ(p.LDR, 9999);
  EXPECT_EQ(p.WKST, "");
  EXPECT_EQ(p.PROCFX, "");
  EXPECT_EQ(p.MANUAL, "C:\\m.htm");
  EXPECT_EQ(p.FORMATS, std::vector<std::string>{"x"});
  // The links are replaced, not added to: LIB from books is gone and AUT alone remains.
  ASSERT_EQ(p.linked.size(), 1u);

  // Without a settings file only LDR and the links change.
  ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\books.par", config, p));
  inst.WriteC("cat/par/films.par", "2=\\cat\\films\\\r\n");
  inst.WriteC("cat/films/films.mst", "");
  ASSERT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\films.par", config, p));
  EXPECT_EQ(p.name, "films");
  EXPECT_EQ(p.LDR, 9999);
  // This value comes from the second opening of books; maps had emptied it.
  EXPECT_EQ(p.WKST, "A");
  EXPECT_EQ(p.PROCFX, "1");
  EXPECT_TRUE(p.linked.empty());
}

TEST(DatabaseProfile, BadProfilesShowTheirMessages) {
  Installation inst;
  // Fixed texts let the expected messages be written out in full below.
  Messages().SetText(110, "The profile names no database folder");
  Messages().SetText(117, "does not exist");
  inst.WriteC("cat/par/nofolder.par", "TITLE=x\r\n");
  inst.WriteC("cat/par/gone.par", "2=\\cat\\gone\\\r\n");
  ProgramConfig config = Cataloguing();
  DatabaseProfile p;
  // A leftover link, to show that a failed open still clears the list.
  p.linked.push_back({"OLD", "C:\\OLD"});
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("The profile names no database folder");
    EXPECT_FALSE(OpenDatabaseProfile("C:\\cat\\par\\nofolder.par", config, p));
    // The database name is already changed although the open failed.
    EXPECT_EQ(config.DB, "nofolder");
    EXPECT_TRUE(p.linked.empty());
  }
  {
    testkit::ScriptedPrompts prompts;
    // The full path of the absent master file, a line break, then the text of message 117.
    prompts.ExpectMessage("C:\\cat\\gone\\gone.mst\ndoes not exist");
    EXPECT_FALSE(OpenDatabaseProfile("C:\\cat\\par\\gone.par", config, p));
    EXPECT_EQ(p.folder, "C:\\cat\\gone\\");
  }
}

TEST(DatabaseProfile, AMissingProfileIsOfferedThroughADialog) {
  Installation inst;
  Books(inst, "");
  ProgramConfig config = Cataloguing();
  DatabaseProfile p;
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectFileDialog(std::nullopt);
    EXPECT_FALSE(OpenDatabaseProfile("C:\\cat\\par\\missing.par", config, p));
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    EXPECT_EQ(prompts.FileRequests()[0].filter, "PAR Files (*.par)|*.par||");
    EXPECT_EQ(prompts.FileRequests()[0].initialFolder, "C:\\cat\\par\\");
    EXPECT_TRUE(prompts.Shown().empty());
  }
  {
    testkit::ScriptedPrompts prompts;
    // The chosen profile is absent too: the open fails with no message, and one dialog answer is
    // all that is scripted.
    prompts.ExpectFileDialog("C:\\cat\\par\\other.par");
    EXPECT_FALSE(OpenDatabaseProfile("C:\\cat\\par\\missing.par", config, p));
    EXPECT_TRUE(prompts.Shown().empty());
  }
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectFileDialog("C:\\cat\\par\\books.par");
    EXPECT_TRUE(OpenDatabaseProfile("C:\\cat\\par\\missing.par", config, p));
    // The names come from the profile chosen in the dialog, not from the path first asked for.
    EXPECT_EQ(p.name, "books");
    EXPECT_EQ(config.DB, "books");
  }
}

TEST(DatabaseProfile, TitleOfAPath) {
  EXPECT_EQ(PathTitle("C:\\cat\\par\\books.par"), "books");
  // The title ends at the first dot after the last backslash, so "books.old.par" gives "books" and
  // the dot in the folder "cat.v2" does not count.
  EXPECT_EQ(PathTitle("C:\\cat.v2\\par\\books.old.par"), "books");
  EXPECT_EQ(PathTitle("books"), "books");
}
