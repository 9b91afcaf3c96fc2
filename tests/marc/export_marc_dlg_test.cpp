// The export dialog offscreen on the small catalogue: its controls and what they start with, the
// MARC-XML box, the output base chosen with "...", the range message, exports with their result
// line, progress and bookkeeping, the character map, the leader base of the catalogue's own
// profile, the failures of the output file and the archive, and the record view's hook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "export_fixture.h"
#include "import_fixture.h"
#include "marc/export_marc_dlg.h"
#include "ui/text.h"

using exportfix::ControlNumbers;

namespace {

// Gives each test its own temporary catalogue with an open dialog. The order of the members
// matters: records is built before cat, which is initialised from its characters, and dlg comes
// last so that it is destroyed before the catalogue whose session it uses.
struct ExportDlgTest : ::testing::Test {
  const std::string records = exportfix::Records();
  fixture::Catalog cat{records.c_str()};
  testkit::ScriptedPrompts prompts;
  CRecordSession* session = nullptr;
  std::unique_ptr<CExportMarcDlg> dlg;

  // Messages and settings file come before Open(), because the dialog takes its captions and the
  // remembered tag from them while it initialises.
  void SetUp() override {
    exportfix::SetExportMessages();
    cat.tmp.Write(exportfix::kSettingsHost, "LDR=1000\r\nLASTEXPORTTAG=245\r\n");
    session = &cat.OpenSession();
    Open();
  }
  // Also called in the middle of a test: it replaces the dialog with a new one, which reads the
  // settings file as it is by then.
  void Open() {
    dlg = std::make_unique<CExportMarcDlg>();
    dlg->SetView(*session);
    dlg->InitDialog();
  }

  void Click(int id) { dlg->Control<QPushButton>(id)->click(); }
  std::string Label(int id) { return ui::FromQt(dlg->Control<QLabel>(id)->text()); }
  std::string EditText(int id) { return ui::FromQt(dlg->Control<QLineEdit>(id)->text()); }
  void SetEdit(int id, const std::string& text) { dlg->Control<QLineEdit>(id)->setText(ui::ToQt(text)); }
  QComboBox* Combo(int id) { return dlg->Control<QComboBox>(id); }
  QCheckBox* Check(int id) { return dlg->Control<QCheckBox>(id); }
  std::string Read(const std::string& relative) const { return cat.tmp.Read("c/" + relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(cat.tmp.DriveC() + "/" + relative); }
  std::string Settings() const { return cat.tmp.Read(exportfix::kSettingsHost); }
};

}  // namespace

TEST_F(ExportDlgTest, OpensWithItsControlsCaptionsAndTheLastExport) {
  for (int id : {1, 2, 65535, 1085, 1086, 1087, 1076, 1077, 1078, 1090, 1088, 1089, 1029, 1030, 1091, 1092, 1080,
                 1084, 1093, 1079, 1069, 1070, 1081, 1035, 1010, 1094, 1032})
    EXPECT_NE(dlg->Control(id), nullptr) << id;
  EXPECT_EQ(ui::FromQt(dlg->windowTitle()), "BIBLIO");
  EXPECT_EQ(ui::FromQt(dlg->Control<QPushButton>(1)->text()), "Start export");
  EXPECT_EQ(ui::FromQt(dlg->Control<QPushButton>(2)->text()), "Exit");
  EXPECT_EQ(ui::FromQt(dlg->Control<QGroupBox>(1090)->title()), "Limit by MFN");
  EXPECT_EQ(ui::FromQt(dlg->Control<QGroupBox>(65535)->title()), "Leader");
  EXPECT_EQ(Label(1085), "Leader 08");
  EXPECT_EQ(Label(1089), "To MFN:");
  EXPECT_EQ(ui::FromQt(Check(1069)->text()), "Use ALA diacritics");
  EXPECT_EQ(ui::FromQt(Check(1070)->text()), "MARC-XML");
  // Only the first element names std::pair; the type of the list is deduced from it and the other
  // braces are converted to it.
  for (auto [id, first] : {std::pair{1076, " - No specified type"}, {1077, " - MARC-8"},
                           {1078, " - Not specified or not applicable"}, {1084, "Changed after the date"}}) {
    ASSERT_EQ(Combo(id)->count(), 2) << id;
    EXPECT_EQ(Combo(id)->currentIndex(), 0);
    EXPECT_EQ(ui::FromQt(Combo(id)->itemText(0)), first);
  }
  EXPECT_EQ(EditText(1029), "1");
  // The last MFN, 5, although record 4 is deleted: the range counts record numbers, not exportable
  // records.
  EXPECT_EQ(EditText(1030), "5");
  EXPECT_EQ(EditText(1080), "");  // no LASTEXPORTDATE= yet
  EXPECT_EQ(Label(1081), "");
  EXPECT_EQ(Label(1035), "All records go to: C:\\cat\\biblio\\BIBLIO.mrc /.zip");
  // One item per field definition; the remembered tag chooses its item.
  ASSERT_EQ(Combo(1079)->count(), 12);
  EXPECT_EQ(ui::FromQt(Combo(1079)->itemText(0)), "1006 - Leader/06 Type of record");
  EXPECT_EQ(ui::FromQt(Combo(1079)->currentText()), "245 - Title statement");
  auto* bar = dlg->Control<QProgressBar>(1032);
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(ExportDlgTest, MarcXmlTurnsOffTheCharacterMapBoxWithoutClearingIt) {
  Check(1069)->setChecked(true);
  Check(1070)->setChecked(true);
  // Disabled but still ticked matters, because the tick keeps its effect: the character map test
  // below exports MARC-XML with both boxes ticked and finds the text mapped.
  EXPECT_FALSE(Check(1069)->isEnabled());
  EXPECT_TRUE(Check(1069)->isChecked());
  Check(1070)->setChecked(false);
  EXPECT_TRUE(Check(1069)->isEnabled());
}

TEST_F(ExportDlgTest, BrowseChoosesTheOutputBase) {
  // The answers are used up in order: the first click gets a file, the second a cancelled dialog.
  prompts.ExpectFileDialog("C:\\out\\books.mrc").ExpectFileDialog(std::nullopt);
  Click(1010);
  // The ending is cut off the chosen name because the export appends its own; otherwise the file
  // would become books.mrc.mrc.
  EXPECT_EQ(dlg->OutputBase(), "C:\\out\\books");
  EXPECT_EQ(Label(1035), "All records go to: C:\\out\\books.mrc /.zip");
  Check(1070)->setChecked(true);
  Click(1010);  // cancelled: the base stays
  EXPECT_EQ(dlg->OutputBase(), "C:\\out\\books");
  ASSERT_EQ(prompts.FileRequests().size(), 2u);
  EXPECT_TRUE(prompts.FileRequests()[0].save);
  EXPECT_EQ(prompts.FileRequests()[0].filter, CExportMarcDlg::kMrcFilter);
  // The filter follows the MARC-XML box as it stands at the click, so the second request differs
  // from the first.
  EXPECT_EQ(prompts.FileRequests()[1].filter, CExportMarcDlg::kXmlFilter);
}

TEST_F(ExportDlgTest, ARangeOutsideTheCatalogueIsRefused) {
  // One case for each way to fail with five records: From below 1, To past the last record, and
  // From above To.
  for (auto [from, to] : {std::pair{"0", "5"}, {"1", "6"}, {"4", "2"}}) {
    prompts.ExpectMessage("The MFN range must lie from 1");
    SetEdit(1029, from);
    SetEdit(1030, to);
    Click(1);
  }
  // A refused range must leave no trace: no output file, no result line and no export date in the
  // settings.
  EXPECT_FALSE(Exists("cat/biblio/BIBLIO.mrc"));
  EXPECT_EQ(Label(1081), "");
  EXPECT_EQ(Settings(), "LDR=1000\r\nLASTEXPORTTAG=245\r\n");
}

TEST_F(ExportDlgTest, StartExportWritesRecordsAndPacksThem) {
  // MFN 2 to 5: r2 and r3 are written, the deleted r4 is passed over without being counted, and r5
  // is left out because a directory entry has four digits for the field length, at most 9999, and
  // its field holds over 10000 bytes. Hence 2 exported and 1 left out.
  SetEdit(1029, "2");
  Click(1);
  EXPECT_EQ(Label(1081), "2 records exported; 1 left out (could not be read or written)");
  EXPECT_EQ(dlg->Control<QProgressBar>(1032)->value(), 100);
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/BIBLIO.mrc")), (std::vector<std::string>{"r2", "r3"}));
  EXPECT_TRUE(Exists("cat/biblio/BIBLIO.zip"));
  // The date is added as a new line at the end; the lines already there stay as they were.
  EXPECT_EQ(Settings(), "LDR=1000\r\nLASTEXPORTTAG=245\r\nLASTEXPORTDATE=20261218093005\r\n");
  EXPECT_EQ(dlg->RememberedTag(), "245");

  // The next opening continues from there: by date on 005, the date in the name line.
  cat.tmp.Write(exportfix::kSettingsHost, "LDR=1000\r\nLASTEXPORTDATE=20240101000000\r\nLASTEXPORTTAG=005\r\n");
  Open();
  EXPECT_EQ(EditText(1080), "20240101000000");
  EXPECT_EQ(ui::FromQt(Combo(1079)->currentText()), "005 - Latest transaction");
  EXPECT_EQ(Label(1035), "Records changed since the date go to: C:\\cat\\biblio\\BIBLIO.mrc /.zip");
  // From is back at 1. Of the five records r1 and r5 have an 005 after the date; r5 is again too
  // long, which gives 1 exported and 1 left out. r2 is older and r3 has no 005, and records the
  // filter drops are not counted as left out.
  Click(1);
  EXPECT_EQ(Label(1081), "1 records exported; 1 left out (could not be read or written)");
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/BIBLIO.mrc")), std::vector<std::string>{"r1"});
  // The file of the previous export is kept under .bkp, so one more export does not destroy it.
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/BIBLIO.mrc.bkp")), (std::vector<std::string>{"r2", "r3"}));
  EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(ExportDlgTest, LeaderComesFromTheCataloguesOwnBaseAndTheCombos) {
  // Another profile read since the catalogue opened has no leader fields.
  DbProfile().LDR = 9999;
  Combo(1076)->setCurrentIndex(1);
  Combo(1078)->setCurrentIndex(1);
  SetEdit(1030, "1");
  Click(1);
  const std::string iso = Read("cat/biblio/BIBLIO.mrc");
  // Leader positions 5 to 9. With base 1000, fields 1005, 1006 and 1007 of r1 give "c", "a" and
  // "m", the first combo gives "a" for 08, and 09 stays blank.
  EXPECT_EQ(iso.substr(5, 5), "cama ");
  // Positions 17 to 19: r1 has no fields for the first two, so they are blank, and the last combo
  // supplies the "a".
  EXPECT_EQ(iso.substr(17, 3), "  a");
}

TEST_F(ExportDlgTest, CharacterMapAppliesOnceToEachExportAlsoInMarcXml) {
  // The export maps field 2 back to field 1; a to-text that holds its from-text shows whether
  // the pairs were applied more than once.
  std::filesystem::create_directories(cat.tmp.DriveC() + "/maps");
  // The pair turns "Changed" into "Changed!". Since the result contains the from-text again, a
  // second pass over it would give "Changed!!".
  fixture::MakeDatabase(cat.tmp, "c/maps/gizmod", "1 Changed!\n2 Changed\n");
  importfix::GizmodSetting gizmod("C:\\maps\\");
  Check(1069)->setChecked(true);
  Check(1070)->setChecked(true);
  SetEdit(1030, "1");
  Click(1);
  const std::string first = Read("cat/biblio/BIBLIO.xml");
  EXPECT_NE(first.find(">Changed! in 2024<"), std::string::npos) << first;
  // The same dialog exports again, which would show pairs piling up from one export to the next.
  Click(1);
  EXPECT_EQ(Read("cat/biblio/BIBLIO.xml"), first);
  EXPECT_EQ(Read("cat/biblio/BIBLIO.xml.bkp"), first);
}

TEST_F(ExportDlgTest, AFailedWriteIsReportedAndNotRecorded) {
  // On Linux /dev/full can be opened, but writes to it fail for lack of space, so the error arises
  // while writing and not on opening.
  std::filesystem::create_symlink("/dev/full", cat.tmp.DriveC() + "/cat/biblio/BIBLIO.mrc");
  prompts.ExpectMessage("The export file C:\\cat\\biblio\\BIBLIO.mrc could not be written");
  Click(1);
  EXPECT_EQ(Label(1081), "");
  // Were the date stored after a failed export, the next export by date would skip records that
  // never reached a file.
  EXPECT_EQ(Settings(), "LDR=1000\r\nLASTEXPORTTAG=245\r\n");
  EXPECT_FALSE(Exists("cat/biblio/BIBLIO.zip"));
}

TEST_F(ExportDlgTest, AFailedArchiveIsNamedOnTheResultLine) {
  // A folder that already bears the archive's name keeps a file of that name from being created.
  std::filesystem::create_directories(cat.tmp.DriveC() + "/cat/biblio/BIBLIO.zip");
  SetEdit(1030, "3");
  Click(1);
  EXPECT_EQ(Label(1081),
            "3 records exported; the archive C:\\cat\\biblio\\BIBLIO.zip could not be made (it could not be created)");
  // The record file is complete even though packing failed; only the archive is missing.
  EXPECT_EQ(ControlNumbers(Read("cat/biblio/BIBLIO.mrc")), (std::vector<std::string>{"r1", "r2", "r3"}));
}

TEST_F(ExportDlgTest, TheDialogTakesNoCommandWhileAnExportRuns) {
  bool checked = false;
  // click() returns only when the export is over, so this timer can fire in between only if the
  // export lets events through while it runs. The dialog as context object drops the call should
  // the dialog be gone.
  QTimer::singleShot(0, dlg.get(), [&] {
    checked = true;
    EXPECT_TRUE(dlg->Busy());
    EXPECT_FALSE(dlg->Control(1)->isEnabled());
    EXPECT_FALSE(dlg->Control(1010)->isEnabled());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);  // as the close box does, asks to end the dialog
  });
  Click(1);
  // Without this flag the test would pass even if the lambda, with all its checks, had never run.
  EXPECT_TRUE(checked);
  EXPECT_FALSE(dlg->Busy());
  EXPECT_EQ(dlg->result(), 0);  // still open
  EXPECT_TRUE(dlg->Control(1)->isEnabled());
  // Once the export is over the dialog can be ended again, so the Escape above was ignored because
  // of the export and not for good.
  Click(2);
  EXPECT_EQ(dlg->result(), platform::IDCANCEL);
}

TEST_F(ExportDlgTest, TheRecordViewsHookRunsTheDialogOnTheSession) {
  InstallMarcExport();
  ASSERT_TRUE(ViewHooks().exportMarc);
  std::string caption;
  // The callback takes the place of the modal loop, so it has to initialise the dialog itself
  // before reading the title; its return value is the dialog's result.
  prompts.ExpectDialog("CExportMarcDlg", [&](platform::ModalDialog& d) {
    auto& dialog = static_cast<CExportMarcDlg&>(d);
    dialog.InitDialog();
    caption = ui::FromQt(dialog.windowTitle());
    return platform::IDCANCEL;
  });
  ViewHooks().exportMarc(*session, nullptr);
  // caption starts empty, so this also proves that the hook really ran the dialog.
  EXPECT_EQ(caption, "BIBLIO");
}
