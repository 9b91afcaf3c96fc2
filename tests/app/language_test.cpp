/*
 * Drives the language and menu-profile choosers through a complete shell and checks what a choice
 * changes: the configuration, the message texts, the menu bar, the title flag and the
 * configuration file on disk. The tests write message and menu databases, start the shell, then
 * queue a dialog handler before running the command that opens the dialog. Choose builds the usual
 * handler, which inspects the grid and clicks a row. A choice whose message or menu database is
 * absent must leave the earlier language in force. The last test uses the two dialogs directly,
 * without a command.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/app_state.h"
#include "app/chooser_dlgs.h"
#include "app/config.h"
#include "db/message_table.h"
#include "shell_fixture.h"
#include "ui/command_ids.h"
#include "ui/msflexgrid.h"

namespace {

// Reading a colour moves the grid's current cell to column 0 of that row, so a caller that needs
// another current row has to set it again afterwards.
std::uint32_t RowColor(CMSFlexGrid* grid, int row) {
  grid->SetRow(row);
  grid->SetCol(0);
  return grid->CellBackColor();
}

// A chooser handler: checks what the grid lists, clicks a row and answers OK.
std::function<int(platform::ModalDialog&)> Choose(std::vector<std::string> names, int highlighted, int click) {
  // The captures are copies because the handler runs later, when the command opens the dialog and
  // the arguments of Choose are gone.
  return [=](platform::ModalDialog& d) {
    auto& dlg = dynamic_cast<CDbChooserDlg&>(d);
    dlg.InitDialog();
    CMSFlexGrid* grid = dlg.Grid();
    std::vector<std::string> shown;
    for (int r = 0; r < grid->Rows(); ++r) shown.push_back(grid->TextMatrix(r, 0));
    EXPECT_EQ(shown, names);
    EXPECT_EQ(dlg.SelectedRow(), highlighted);
    for (int r = 0; r < grid->Rows(); ++r)
      EXPECT_EQ(RowColor(grid, r), r == highlighted ? 0xE9FFFFu : 0xFFFFFFu) << r;
    if (click >= 0) {
      // The colour loop left the last row current, and Click carries no row, so the row must be
      // set before the signal is emitted. click must differ from highlighted: one row cannot
      // satisfy both colour checks below.
      grid->SetRow(click);
      emit grid->Click();
      EXPECT_EQ(RowColor(grid, highlighted), 0xFFFFFFu);
      EXPECT_EQ(RowColor(grid, click), 0xE9FFFFu);
    }
    return platform::IDOK;
  };
}

// Text k sits in records[k / 10], field k % 10, so text 457 is the eighth field of records[45];
// the 45 records before it must exist to give it that place. The menu file gets the matching code
// fr and profile 21.
void WriteFrench(const ShellInstallation& inst) {
  std::vector<PositionalRecord> records(46);
  // The literal is split after the escape because a hex escape takes in any hex digits that
  // follow, and the a of "ais" is one.
  records[0].fields = {"Fran\xE7" "ais"};
  records[45].fields = {"m450", "m451", "m452", "m453", "m454", "m455", "m456", "Pr\xEAt"};
  ShellInstallation::MakeDatabase("C:\\quorvel\\msg\\MSFR21.MST", records);
  inst.WriteMenu("fr", "21", "Menus complets[tout]", {{"&Fichier[]", "&Ouvrir...[10101]"}, {"&Aide[]"}});
}

}  // namespace

TEST(LanguageChange, SwitchesToASecondLanguageAndRefusesAMissingOne) {
  Shell shell;
  WriteFrench(shell.inst);
  shell.inst.WriteMessages("de", {{0, "Deutsch"}});  // no German menus
  shell.Start();
  ASSERT_EQ(Msg(457), "Ready");

  shell.prompts.ExpectDialog("CIdiomasDlg", Choose({"Fran\xE7" "ais", "Deutsch", "English"}, 2, 0));
  EXPECT_TRUE(shell.Run(ui::cmd::kChangeLanguage));
  EXPECT_EQ(Config().LANG, "fr") << "the code of MSFR21.MST";
  EXPECT_EQ(Msg(457), "Pr\xEAt");
  EXPECT_EQ(Msg(1), "") << "the French table has no text 1 in its first record";
  EXPECT_EQ(shell.PopupCaptions(), (std::vector<std::string>{"&Fichier", "&Aide"}));
  EXPECT_EQ(MenuProfileName(), "Menus complets");
  EXPECT_TRUE(Flags().titleRefresh);
  std::string cip = shell.inst.ReadC("quorvel/quorvel.cip");
  EXPECT_NE(cip.find("LANG=fr\r\n"), std::string::npos);

  // Lowering the flag here lets the check below show that a refused choice does not raise it.
  Flags().titleRefresh = false;
  shell.prompts.ExpectDialog("CIdiomasDlg", Choose({"Fran\xE7" "ais", "Deutsch", "English"}, 0, 1))
      .ExpectMessage("The file C:\\quorvel\\menu\\mnde21.mst of quorvel.cip does not exist");
  EXPECT_TRUE(shell.Run(ui::cmd::kChangeLanguage));
  EXPECT_EQ(Config().LANG, "fr") << "refused: the program goes on in French";
  EXPECT_EQ(Msg(457), "Pr\xEAt");
  EXPECT_EQ(shell.PopupCaptions(), (std::vector<std::string>{"&Fichier", "&Aide"}));
  EXPECT_FALSE(Flags().titleRefresh);
  EXPECT_EQ(shell.inst.ReadC("quorvel/quorvel.cip"), cip);

  // The language chooser keeps its list between runs; Cancel changes nothing.
  shell.prompts.ExpectDialog("CIdiomasDlg", [](platform::ModalDialog& d) {
    dynamic_cast<CDbChooserDlg&>(d).InitDialog();
    return platform::IDCANCEL;
  });
  shell.Run(ui::cmd::kChangeLanguage);
  EXPECT_EQ(Config().LANG, "fr");
}

TEST(LanguageChange, AMessageDatabaseGoneAfterListingIsRefusedBeforeTheMenuChanges) {
  Shell shell;
  // The Italian menu exists, so the message database is the one thing whose absence can cause the
  // refusal.
  shell.inst.WriteMenu("it", "21", "Menu[x]", {{"&Archivio[]"}});
  shell.inst.WriteMessages("it", {{0, "Italiano"}});
  shell.Start();
  std::string gone = shell.inst.Temp().DriveC() + "/quorvel/msg/msit21.mst";
  shell.prompts
      .ExpectDialog("CIdiomasDlg",
                    [&](platform::ModalDialog& d) {
                      // Choose must run before the removal: it fills the list while the file still
                      // exists and picks Italiano, and the file is gone by the time the command
                      // acts on the answer.
                      int rc = Choose({"English", "Italiano"}, 0, 1)(d);
                      std::filesystem::remove(gone);
                      return rc;
                    })
      .ExpectMessage("The file C:\\quorvel\\msg\\msit21.mst of quorvel.cip does not exist");
  shell.Run(ui::cmd::kChangeLanguage);
  EXPECT_EQ(Config().LANG, "en");
  EXPECT_EQ(Msg(457), "Ready");
  EXPECT_EQ(shell.PopupCaptions(), (std::vector<std::string>{"&File", "&Options", "&Help"}));
}

TEST(ProfileChange, TheChosenProfilesMenusAndName) {
  Shell shell;
  shell.inst.WriteMenu("en", "11", "Basic menus[few commands]", {{"&File[]", "E&xit[10199]"}});
  shell.inst.WriteMenu("fr", "31", "Autre[x]", {{"&Fichier[]"}});  // another language: not listed
  shell.Start();
  std::string cip = shell.inst.ReadC("quorvel/quorvel.cip");

  shell.prompts.ExpectDialog("CPerfilesDlg", [](platform::ModalDialog& d) {
    // Clearing the name first proves that filling the dialog sets it; otherwise the name left from
    // the start would pass the check.
    MenuProfileName() = "";
    int rc = Choose({"Basic menus", "Full menus"}, 1, 0)(d);
    EXPECT_EQ(MenuProfileName(), "Full menus") << "opening the chooser names the highlighted profile";
    return rc;
  });
  EXPECT_TRUE(shell.Run(ui::cmd::kChangeProfile));
  EXPECT_EQ(Config().PERFIL, "11");
  EXPECT_EQ(MenuProfileName(), "Basic menus");
  EXPECT_EQ(shell.PopupCaptions(), std::vector<std::string>{"&File"});
  EXPECT_TRUE(Flags().titleRefresh);
  EXPECT_EQ(shell.inst.ReadC("quorvel/quorvel.cip"), cip) << "the profile is not written back";
}

TEST(Choosers, ListTheDatabasesOfTheFolderWithTheirCodes) {
  Shell shell;
  WriteFrench(shell.inst);
  shell.inst.WriteMenu("en", "11", "No bracket", {});
  shell.Start();
  {
    CIdiomasDlg dlg;
    dlg.SetSource("C:\\quorvel\\msg\\", "FR");
    dlg.InitDialog();
    ASSERT_EQ(dlg.Entries().size(), 2u);
    EXPECT_EQ(dlg.Entries()[0].file, "msfr21.mst") << "MSFR21.MST, listed first by the folder";
    EXPECT_EQ(dlg.Entries()[0].name, "Fran\xE7" "ais");
    EXPECT_EQ(dlg.SelectedRow(), 0) << "the current code compares in lower case";
    EXPECT_EQ(dlg.GetResult(), "msfr21.mst");
    EXPECT_EQ(dlg.Grid()->ColWidth(0), 6500);
    EXPECT_EQ(dlg.Grid()->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(dlg.windowTitle(), "Language");
    EXPECT_EQ(dlg.Control<QPushButton>(platform::IDOK)->text(), "OK");

    // A later run for a code that nothing matches keeps the previous row.
    dlg.SetSource("C:\\quorvel\\msg\\", "xx");
    dlg.InitDialog();
    EXPECT_EQ(dlg.SelectedRow(), 0);
    // A folder without message databases: an empty grid and no file.
    dlg.SetSource("C:\\quorvel\\par\\", "en");
    dlg.InitDialog();
    EXPECT_EQ(dlg.Grid()->Rows(), 0);
    EXPECT_EQ(dlg.SelectedRow(), -1);
    EXPECT_EQ(dlg.GetResult(), "");
  }
  {
    CPerfilesDlg dlg;
    dlg.SetContext("C:\\quorvel\\menu\\", "11");
    dlg.InitDialog();
    ASSERT_EQ(dlg.Entries().size(), 2u) << "the menus of the current language only";
    EXPECT_EQ(dlg.Grid()->TextMatrix(0, 0), "") << "a name without [ is empty";
    EXPECT_EQ(dlg.GetSelectedFile(), "mnen11.mst");
    EXPECT_EQ(dlg.windowTitle(), "Menu profile");
  }
}
