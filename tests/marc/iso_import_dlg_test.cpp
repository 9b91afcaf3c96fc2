// The import dialog offscreen on the catalogue fixture: its controls, importing pasted records
// and files, paging, the record viewer, inserting one and all records into the catalogue, and
// deleting one and all scratch records.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "catalog_fixture.h"
#include "db/message_table.h"
#include "editor/record_view_dlg.h"
#include "import_fixture.h"
#include "marc/iso_import_dlg.h"
#include "ui/command_ids.h"
#include "ui/text.h"

using importfix::Book;
using importfix::Books;
using importfix::Range;

namespace {

// Drives the real dialog without a screen: a test fills the text box, clicks buttons by control
// id, then checks the grid, the labels, the scratch database behind the dialog and the catalogue
// on disk. Processing puts records into the scratch database, the grid pages through it by MFN,
// and the insert buttons save them through the session into the catalogue. Message boxes and file
// dialogs are answered by scripted prompts, which have to be queued before the click that raises
// them, since the click returns only when its command is done.
const char* kCatalog = "C:\\cat\\biblio\\biblio";
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Has to run before InitDialog: the tests expect these texts in the window title and on the insert
// button as soon as the dialog is initialised.
void SetImportMessages() {
  MessageTable& m = Messages();
  m.SetText(417, "MARC import");
  m.SetText(420, "records read");
  m.SetText(421, "Insert this record");
  m.SetText(482, "Delete all records of this list?");
  m.SetText(81, "Mandatory fields are missing:");
}

// The member order matters. Members are destroyed in reverse, so the dialog goes first, while the
// prompts and the catalogue with the session it was given still exist.
struct ImportDlgTest : ::testing::Test {
  fixture::Catalog cat;
  testkit::ScriptedPrompts prompts;
  CRecordSession* session = nullptr;
  std::unique_ptr<CIsoImportDlg> dlg;

  void SetUp() override {
    SetImportMessages();
    session = &cat.OpenSession();
    dlg = std::make_unique<CIsoImportDlg>();
    dlg->SetOwnerView(*session);
    dlg->InitDialog();
  }

  // A Qt click() runs the handler before it returns, and does nothing on a disabled button. A
  // command that seems to have no effect may therefore simply be disabled.
  void Click(int id) { dlg->Control<QPushButton>(id)->click(); }
  std::string Label(int id) { return ui::FromQt(dlg->Control<QLabel>(id)->text()); }
  // The text must be set first: Process is disabled until the box has received text.
  void Paste(const std::string& text) {
    dlg->Control<QPlainTextEdit>(CIsoImportDlg::kSource)->setPlainText(ui::ToQt(text));
    Click(CIsoImportDlg::kProcess);
  }
  CMSFlexGrid& Grid() { return *dlg->Grid(); }
  // The MFNs the grid lists.
  std::vector<int> Listed() {
    // Row 0 holds the column titles, so records start at row 1, with the MFN as text in column 0.
    std::vector<int> mfns;
    for (int r = 1; r < Grid().Rows(); ++r) mfns.push_back(std::stoi(Grid().TextMatrix(r, 0)));
    return mfns;
  }
  // Gives 0 for an MFN that is not listed. That is the title row and can't be mistaken for a
  // record.
  int RowOf(int mfn) {
    for (int r = 1; r < Grid().Rows(); ++r)
      if (Grid().TextMatrix(r, 0) == std::to_string(mfn)) return r;
    return 0;
  }
  // The fatal assertion leaves only this helper, not the calling test; the test goes on with the
  // row that was current before.
  void Choose(int mfn) {
    ASSERT_GT(RowOf(mfn), 0) << mfn;
    Grid().SetRow(RowOf(mfn));
  }
  // Field 3001 in the scratch record is the mark of a completed insert. It is read from the store
  // and not from the grid, so the mark and the row colour are checked independently.
  bool Copied(int mfn) {
    CRecordStore& store = dlg->Scratch().Store();
    store.ReadRecord(mfn, 0);
    return store.GetOccurrenceCount(3001) > 0;
  }
  int CatalogLast() { return importfix::LastMfn(kCatalog); }
};

}  // namespace

TEST_F(ImportDlgTest, OpensWithItsControlsCaptionsAndAnEmptyList) {
  for (int id : {1035, 1029, 1010, 1014, 1036, 1069, 1070, 1037, 1011, 1012, 1022, 1083, 1013, 1034, 1018, 1019,
                 1020, 2})
    EXPECT_NE(dlg->Control(id), nullptr) << id;
  EXPECT_EQ(ui::FromQt(dlg->windowTitle()), "BIBLIO - MARC import");
  EXPECT_EQ(ui::FromQt(dlg->Control<QPushButton>(1034)->text()), "Insert this record");
  EXPECT_TRUE(dlg->Control<QCheckBox>(1069)->isChecked());
  EXPECT_TRUE(dlg->Control<QCheckBox>(1070)->isChecked());
  EXPECT_EQ(Label(1037), "");
  // The number is the last MFN plus one, so an empty scratch database shows 1.
  EXPECT_EQ(Label(1083), "1 nxt mfn");
  ASSERT_EQ(Grid().Rows(), 1);
  ASSERT_EQ(Grid().Cols(), 5);
  EXPECT_EQ(Grid().TextMatrix(0, 1), "[100-700-10/11]");
  EXPECT_EQ(Grid().ColWidth(0), 600);
  EXPECT_EQ(Grid().ColWidth(4), 1500);
  // Process waits for text; emptying the box with Clean does not disable it again.
  QWidget* process = dlg->Control(1036);
  EXPECT_FALSE(process->isEnabled());
  dlg->Control<QPlainTextEdit>(1029)->setPlainText("C:\\x.mrc");
  EXPECT_TRUE(process->isEnabled());
  Click(CIsoImportDlg::kClean);
  EXPECT_TRUE(dlg->Control<QPlainTextEdit>(1029)->toPlainText().isEmpty());
  EXPECT_TRUE(process->isEnabled());
  Click(CIsoImportDlg::kProcess);  // empty: only the listing is refilled
  EXPECT_EQ(Grid().Rows(), 1);
  EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(ImportDlgTest, PastedRecordsAreListedAndPagedAHundredAtATime) {
  // The 251st record is cut after 50 bytes and has no terminator. It is dropped without being
  // counted as rejected, so the label says 250 and the next MFN is 251.
  Paste(Books(250) + Book(251, "Partial").substr(0, 50));
  EXPECT_EQ(Label(1037), "250 records read");
  EXPECT_EQ(Label(1083), "251 nxt mfn");
  EXPECT_EQ(Listed(), Range(1, 100));
  EXPECT_EQ(Grid().TextMatrix(1, 2), "10^aTitle 1");
  EXPECT_EQ(fixture::CellBack(Grid(), 1, 3), kWhite);
  Click(CIsoImportDlg::kNextPage);
  EXPECT_EQ(Listed(), Range(101, 200));
  Click(CIsoImportDlg::kNextPage);
  EXPECT_EQ(Listed(), Range(201, 250));
  // The last page begins at 201 and holds only 50 records. Another step forward must leave the
  // first MFN at 201 and not move on to an empty page.
  Click(CIsoImportDlg::kNextPage);  // nothing beyond
  EXPECT_EQ(dlg->FirstMfn(), 201);
  Click(CIsoImportDlg::kPrevPage);
  Click(CIsoImportDlg::kPrevPage);
  EXPECT_EQ(Listed(), Range(1, 100));
  Click(CIsoImportDlg::kPrevPage);  // nothing before
  EXPECT_EQ(dlg->FirstMfn(), 1);
}

TEST_F(ImportDlgTest, PastedGarbageIsRejectedAndCounted) {
  // Three pieces end in a terminator and the middle one has no record shape, hence two read and
  // one rejected. The line ends around the pieces are fillers and add nothing to the rejected
  // count.
  Paste(Book(1, "One") + "\r\nnot a record\x1D" + Book(2, "Two") + "\r\n");
  EXPECT_EQ(Label(1037), "2 records read, 1 rejected as not ISO 2709");
  EXPECT_EQ(Listed(), Range(1, 2));
}

TEST_F(ImportDlgTest, BrowseChoosesTheFileProcessReadsIt) {
  // The temporary folder's "c" directory stands for drive C:, so this file is the one the dialog
  // opens as C:\in\three.mrc.
  cat.tmp.Write("c/in/three.mrc", Books(3));
  prompts.ExpectFileDialog("C:\\in\\three.mrc");
  Click(CIsoImportDlg::kBrowse);
  ASSERT_EQ(prompts.FileRequests().size(), 1u);
  EXPECT_EQ(prompts.FileRequests()[0].filter, "MRC Files (*.mrc)|*.mrc|All Files (*.*)|*.*||");
  EXPECT_FALSE(prompts.FileRequests()[0].save);
  EXPECT_EQ(ui::FromQt(dlg->Control<QPlainTextEdit>(1029)->toPlainText()), "C:\\in\\three.mrc");
  Click(CIsoImportDlg::kProcess);
  EXPECT_EQ(Label(1037), "3 records read");
  EXPECT_EQ(Listed(), Range(1, 3));

  // A file that can't be opened must leave the earlier listing as it was; the three rows are
  // checked again below.
  prompts.ExpectMessage("File could not be opened ");
  dlg->Control<QPlainTextEdit>(1029)->setPlainText("C:\\in\\none.mrc");
  Click(CIsoImportDlg::kProcess);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(prompts.Shown().back(), "File could not be opened ");
  EXPECT_EQ(Listed(), Range(1, 3));
}

TEST_F(ImportDlgTest, TheDialogTakesNoCommandWhileItImports) {
  bool checked = false;
  // The import repaints its progress text (at the latest at its end): the events then run find
  // the dialog busy. On a slow machine the first repaint may come before the last record.
  QTimer::singleShot(0, dlg.get(), [&] {
    // The timer only queues this function. Paste runs the whole import in one call, so the
    // function gets its turn during the import only if the import itself lets events through; the
    // flag shows that it ran.
    checked = true;
    EXPECT_TRUE(dlg->Busy());
    const std::string progress = Label(1037);
    EXPECT_NE(progress.find(" records read"), std::string::npos) << progress;
    for (int id : {1036, 1034, 1018, 1019, 1020, 1011, 1012, 2}) EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
    // Closing in the middle of the import must not cut it short: all 40 records are expected in
    // the scratch database afterwards.
    static_cast<QDialog*>(dlg.get())->reject();  // the close box
  });
  Paste(Books(40));
  EXPECT_TRUE(checked);
  EXPECT_FALSE(dlg->Busy());
  EXPECT_EQ(dlg->result(), 0);  // still running
  EXPECT_EQ(dlg->Scratch().LastMfn(), 40);
  EXPECT_EQ(Label(1037), "40 records read");
  EXPECT_TRUE(dlg->Control(1018)->isEnabled());
}

TEST_F(ImportDlgTest, TheViewerShowsTheRecordOfTheCurrentRow) {
  Paste(Books(2));
  // No viewer is queued at this point, so the click on the title row has to pass without opening
  // one.
  Grid().SetRow(0);
  Click(CIsoImportDlg::kShowRecord);  // the title row: nothing
  Choose(2);
  std::string shown;
  fixture::ExpectViewer(prompts, shown);
  Click(CIsoImportDlg::kShowRecord);
  EXPECT_TRUE(prompts.AllConsumed());
  // In the viewer's text the tag is right-aligned in five columns, followed by a colon and three
  // blanks: "    1:", "  245:", " 3000:".
  EXPECT_NE(shown.find("    1:   n2\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  245:   10^aTitle 2\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 3000:   "), std::string::npos) << shown;
}

TEST_F(ImportDlgTest, InsertThisSavesTheRecordAndMarksItOrShowsTheWarnings) {
  // Empty title and author make Book leave out 245 and 100, which is what brings up the
  // mandatory-field warning for record 2.
  Paste(Book(1, "Imported title") + Book(2, "", "") );
  const int last = CatalogLast();
  Choose(1);
  Click(CIsoImportDlg::kInsertThis);
  EXPECT_TRUE(prompts.Shown().empty());
  EXPECT_EQ(CatalogLast(), last + 1);
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 245), "10^aImported title");
  // The leader group 3000 belongs to the scratch record and is not stored in the catalogue.
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 3000), "");
  // The leader positions went into the LDR= fields, the start procedure ran on the new record.
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 1006), "a");
  // Counting from 0, the leader "00000nam a22..." has "a" at position 6 and "m" at position 7;
  // they arrive in 1006 and 1007.
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 1007), "m");
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 990), "^aeng");
  EXPECT_EQ(session->CurrentMfn(), last + 1);
  EXPECT_TRUE(Copied(1));
  EXPECT_EQ(Grid().Row(), 1);
  // The selection runs from column 1 to column 4, while the colour checked below also covers the
  // MFN in column 0.
  EXPECT_EQ(Grid().Col(), 1);
  EXPECT_EQ(Grid().ColSel(), 4);
  EXPECT_EQ(fixture::CellBack(Grid(), 1, 0), CIsoImportDlg::kInsertedColour);
  EXPECT_EQ(fixture::CellBack(Grid(), 1, 4), CIsoImportDlg::kInsertedColour);

  // Record 2 has no title: saved all the same, reported, left unmarked; inserted again, it makes
  // a second catalogue record.
  Choose(2);
  prompts.ExpectMessage("Mandatory fields are missing:");
  Click(CIsoImportDlg::kInsertThis);
  prompts.ExpectMessage("Mandatory fields are missing:");
  Click(CIsoImportDlg::kInsertThis);
  EXPECT_TRUE(prompts.AllConsumed());
  // One catalogue record from record 1 and two from record 2 make last + 3. A warning does not
  // hold back the save, only the mark.
  EXPECT_EQ(CatalogLast(), last + 3);
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 3, 1), "n2");
  EXPECT_FALSE(Copied(2));
  EXPECT_EQ(fixture::CellBack(Grid(), 2, 1), kWhite);
  // The quiet saves logged Created once per record made.
  const std::string log = cat.LogText();
  int created = 0;
  // Stepping one past each match keeps find from returning the same entry again.
  for (std::size_t at = 0; (at = log.find("[Created]", at)) != std::string::npos; ++at) ++created;
  EXPECT_EQ(created, 3);
}

TEST_F(ImportDlgTest, InsertAllSkipsDeletedRecordsAndMarksTheSavedOnes) {
  Paste(Book(1, "One") + Book(2, "Two") + Book(3, "", "") + Book(4, "Four"));
  Choose(2);
  Click(CIsoImportDlg::kDeleteRecord);
  ASSERT_TRUE(Copied(1) == false);
  const int last = CatalogLast();
  // The message names the scratch MFN, here 3, and not the number the record receives in the
  // catalogue, which is last + 2.
  prompts.ExpectMessage("MFN:3 Mandatory fields are missing:");
  Click(CIsoImportDlg::kInsertAll);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(CatalogLast(), last + 3);
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 1, 1), "n1");
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 2, 1), "n3");
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, last + 3, 1), "n4");
  EXPECT_TRUE(Copied(1));
  // Saved with a warning, record 3 stays unmarked just as it does after a single insert.
  EXPECT_FALSE(Copied(3));
  EXPECT_TRUE(Copied(4));
  // The listing is refilled; the editor shows the last record it saved.
  EXPECT_EQ(Listed(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(fixture::CellBack(Grid(), RowOf(4), 2), CIsoImportDlg::kInsertedColour);
  EXPECT_EQ(fixture::CellBack(Grid(), RowOf(3), 2), kWhite);
  // Deleting record 2 does not give its number back: four records were imported, so the next MFN
  // is still 5.
  EXPECT_EQ(Label(1083), "5 nxt mfn");
  EXPECT_EQ(session->MfnText(), std::to_string(last + 3));
  EXPECT_EQ(fixture::Occurrences(session->Database(), 245), std::vector<std::string>{"10^aFour"});

  // Records already inserted are inserted again.
  prompts.ExpectMessage("MFN:3 ");
  Click(CIsoImportDlg::kInsertAll);
  // The second run saves records 1, 3 and 4 once more, marked or not, which adds three to the
  // earlier last + 3.
  EXPECT_EQ(CatalogLast(), last + 6);
}

TEST_F(ImportDlgTest, AScratchRecordThatCannotBeCopiedSavesAndMarksNothing) {
  // A record longer than the copy's 32 KB dump buffer cannot be copied.
  std::vector<marcfix::IsoField> fields = {{"245", "10\x1F" "aLong"}};
  // Five fields of 8,000 characters make 40,000 bytes, well over the 32,768 of the buffer.
  for (int i = 0; i < 5; ++i) fields.push_back({"500", "  \x1F" "a" + std::string(8000, 'x')});
  Paste(marcfix::Iso(marcfix::kLeader, fields, {}, true));
  ASSERT_EQ(Listed(), Range(1, 1));
  const int last = CatalogLast();
  // Moves the editor to a known record and notes the length of the change log, so the checks at
  // the end can show that the failed insert left both alone.
  session->GoToRecord(2);
  const std::size_t queued = session->PendingChangeLog().Entries().size();
  Choose(1);
  // Only a part of the message is given here; another part of the same message is looked up after
  // the click.
  prompts.ExpectMessage("could not be copied into the catalogue");
  Click(CIsoImportDlg::kInsertThis);
  ASSERT_TRUE(prompts.AllConsumed());
  EXPECT_NE(prompts.Shown().back().find("Nothing was saved."), std::string::npos);
  EXPECT_EQ(CatalogLast(), last);
  EXPECT_FALSE(Copied(1));
  EXPECT_EQ(fixture::CellBack(Grid(), 1, 1), kWhite);
  EXPECT_EQ(session->PendingChangeLog().Entries().size(), queued);
  EXPECT_EQ(session->MfnText(), "2");
}

TEST_F(ImportDlgTest, DeleteOneRemovesItsRowDeleteAllEmptiesTheDatabase) {
  Paste(Books(3));
  Choose(3);
  Click(CIsoImportDlg::kDeleteRecord);  // the last row: the one before becomes current
  EXPECT_EQ(Listed(), Range(1, 2));
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_TRUE(dlg->Scratch().IsDeleted(3));
  // With rows for MFNs 1 and 2, deleting the first moves MFN 2 up into row 1, so the next delete
  // needs no new choice of row.
  Choose(1);
  Click(CIsoImportDlg::kDeleteRecord);  // the same row index stays current
  EXPECT_EQ(Listed(), Range(2, 2));
  EXPECT_EQ(Grid().Row(), 1);
  Click(CIsoImportDlg::kDeleteRecord);  // the only row: the listing is refilled
  EXPECT_EQ(Grid().Rows(), 1);
  EXPECT_EQ(Label(1083), "4 nxt mfn");

  Paste(Books(300));
  Click(CIsoImportDlg::kNextPage);
  Click(CIsoImportDlg::kNextPage);
  ASSERT_EQ(dlg->FirstMfn(), 201);
  prompts.ExpectMessage("Delete all records of this list?", platform::IDNO);
  Click(CIsoImportDlg::kDeleteAll);
  // MFNs 1 to 3 were used up by the deleted records, so the 300 new ones run from 4 to 303.
  // Answering No must leave them there.
  EXPECT_EQ(dlg->Scratch().LastMfn(), 303);
  prompts.ExpectMessage("Delete all records of this list?", platform::IDYES);
  Click(CIsoImportDlg::kDeleteAll);
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(prompts.MessageTypes().back(), platform::MB_YESNO | platform::MB_ICONSTOP);
  EXPECT_EQ(dlg->Scratch().LastMfn(), 0);
  // The page start has to go back to 1 along with the numbering. Left at 201, the listing would
  // begin beyond the two records pasted next, which get MFNs 1 and 2.
  EXPECT_EQ(dlg->FirstMfn(), 1);
  Paste(Books(2));
  EXPECT_EQ(Listed(), Range(1, 2));  // new imports show at once
}

TEST_F(ImportDlgTest, TheCharacterMapOfGizmodAppliesWhileItsBoxIsTicked) {
  // The setting and the database must both exist before InitDialog, which loads the map. The
  // fixture's own dialog was initialised earlier, in SetUp, so a second one is needed here.
  importfix::GizmodSetting gizmod("C:\\gizmo\\");
  fixture::MakeDatabase(cat.tmp, "c/gizmo/gizmod", "1 Title\n2 Heading\n");
  CIsoImportDlg mapped;
  mapped.SetOwnerView(*session);
  mapped.InitDialog();
  ASSERT_EQ(mapped.CharacterMap().size(), 1u);
  mapped.Control<QPlainTextEdit>(1029)->setPlainText(ui::ToQt(Books(1)));
  mapped.Control<QPushButton>(CIsoImportDlg::kProcess)->click();
  // The box still holds the same text, so processing again adds the record a second time: row 1
  // was imported with the map and row 2 without it.
  mapped.Control<QCheckBox>(1069)->setChecked(false);
  mapped.Control<QPushButton>(CIsoImportDlg::kProcess)->click();
  EXPECT_EQ(mapped.Grid()->TextMatrix(1, 2), "10^aHeading 1");
  EXPECT_EQ(mapped.Grid()->TextMatrix(2, 2), "10^aTitle 1");
}

TEST(ImportDlgHook, TheViewsImportCommandRunsTheDialogOnItsCatalogue) {
  fixture::Catalog cat;
  SetImportMessages();
  testkit::ScriptedPrompts prompts;
  InstallMarcImport();
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  std::string title;
  // The function runs in place of the modal loop when the view's command opens the dialog. It
  // therefore has to initialise the dialog, work it and close it itself.
  prompts.ExpectDialog("CIsoImportDlg", [&](platform::ModalDialog& d) {
    auto& dialog = static_cast<CIsoImportDlg&>(d);
    dialog.InitDialog();
    title = ui::FromQt(dialog.windowTitle());
    dialog.Control<QPlainTextEdit>(1029)->setPlainText(ui::ToQt(Book(7, "Through the hook")));
    dialog.Control<QPushButton>(CIsoImportDlg::kProcess)->click();
    dialog.Grid()->SetRow(1);
    dialog.Control<QPushButton>(CIsoImportDlg::kInsertThis)->click();
    dialog.Control<QPushButton>(platform::IDCANCEL)->click();
    return dialog.result();
  });
  ASSERT_TRUE(view->RunCommand(ui::cmd::kImportMarc));
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(title, "BIBLIO - MARC import");
  // The editor must end on the newly saved record, MFN 5, which is also the one read from disk
  // below.
  EXPECT_EQ(view->Session().MfnText(), "5");
  EXPECT_EQ(fixture::FieldOnDisk(kCatalog, 5, 245), "10^aThrough the hook");
  // The hook is global state; clearing it keeps the dialog from being reachable in tests that run
  // later in the same process.
  ViewHooks().importMarc = nullptr;
}
