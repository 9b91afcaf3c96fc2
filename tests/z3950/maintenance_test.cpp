// Maintenance of the work databases: a request's records and log deleted, everything deleted,
// the inverted files rebuilt, the locks cleared; the dialog offscreen; the command's refusal
// while a worker runs.
#include <QLabel>
#include <QPushButton>

#include "app/quorvel_app.h"
#include "editor/view_hooks.h"
#include "engine/status.h"
#include "shell_fixture.h"
#include "ui/command_ids.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "z3950/z3950_install.h"
#include "z3950/z_maint_dlg.h"
#include "z3950/z_maintenance.h"
#include "z_dialog_fixture.h"

namespace {

using ZMaintenance = ZDialogTest;

int CountDeleted(CRecordStore& store) {
  int deleted = 0;
  // A deleted record keeps its MFN, so walking from 1 to the last MFN still meets it, and the
  // return code of the read tells it apart.
  for (int mfn = 1; mfn <= store.GetLastMfn(); ++mfn)
    if (store.ReadRecord(mfn, 0) == tyxo::kDeleted) ++deleted;
  return deleted;
}

}  // namespace

TEST_F(ZMaintenance, DeletingARequestsRecordsAndLog) {
  work.Queue({{"^ah"}});
  work.Queue({{"^ah"}});
  AddRetrieved(1, 25);
  AddRetrieved(2, 3);
  AddLogLines(1, 8);
  AddLogLines(2, 2);
  CZMaintenance m;
  ASSERT_EQ(m.Open(), "");
  EXPECT_EQ(m.CountRecords(1), 25);
  const CZMaintenance::DeleteOutcome outcome = m.DeleteRequest(1);
  EXPECT_EQ(outcome.records, 25);
  EXPECT_TRUE(outcome.reindexed);
  // 25 retrieved records and 8 log lines make 33. The log line written about the deletion is not a
  // deleted record and does not enter the sum.
  EXPECT_EQ(CountDeleted(m.Records()) + CountDeleted(m.Log()), 33);
  EXPECT_EQ(m.CountRecords(1), 0);
  EXPECT_EQ(m.CountRecords(2), 3) << "the other request keeps its records";
  EXPECT_EQ(m.Requests().GetLastMfn(), 2) << "the request itself stays";
  m.Close();
  // The eight old lines no longer turn up. One new line takes their place: the text of message 483
  // followed by the number of records deleted, here ":25".
  EXPECT_EQ(work.Log(1), std::vector<std::string>{E(483) + ":25"});
  EXPECT_EQ(work.Log(2).size(), 2u);
}

TEST_F(ZMaintenance, DeleteAllEmptiesEverythingAndIdsStartAgainAtOne) {
  for (int i = 0; i < 3; ++i) work.Queue({{"^ah"}});
  AddRetrieved(3, 4);
  AddLogLines(3, 2);
  CZMaintenance m;
  ASSERT_EQ(m.Open(), "");
  m.DeleteAll();
  EXPECT_EQ(m.Records().GetLastMfn(), 0);
  EXPECT_EQ(m.Log().GetLastMfn(), 0);
  EXPECT_EQ(m.Requests().GetLastMfn(), 0);
  // A last MFN of 0 speaks only for the master file. This count and the log search below ask the
  // index, which could still hold postings of removed records.
  EXPECT_EQ(m.CountRecords(3), 0) << "the inverted file is empty too";
  EXPECT_EQ(m.Log().Search("3"), 0);
  m.Close();
  // A request's id equals its MFN, so an emptied queue hands out 1 again.
  EXPECT_EQ(work.Queue({{"^ah"}}), 1);
}

TEST_F(ZMaintenance, RebuildingAndUnlocking) {
  AddRetrieved(4, 2);
  CZMaintenance m;
  ASSERT_EQ(m.Open(), "");
  EXPECT_TRUE(m.ReindexAll());
  CRecordStore holder;
  holder.OpenMaster("C:\\Temp\\zrecs.mst");
  ASSERT_EQ(holder.ReadRecord(1, 1), 0);
  // The lock belongs to another store object, yet it is visible through the maintenance object's
  // own store.
  EXPECT_EQ(m.Records().IsUnlocked(), 0);
  // UnlockAll clears locks whoever holds them: holder never released its own, and the database
  // still reads as unlocked afterwards. Run beside a working holder, it would take that holder's
  // protection away.
  EXPECT_TRUE(m.UnlockAll());
  EXPECT_EQ(m.Records().IsUnlocked(), 1);
  holder.Close();
  m.Close();
}

TEST_F(ZMaintenance, TheDialogAsACataloguerUsesIt) {
  work.Queue({{"^ah"}});
  work.Queue({{"^ah"}});
  AddRetrieved(2, 25);
  CZ3950MaintDlg dialog;
  dialog.InitDialog();
  CMSFlexGrid* grid = dialog.Requests();
  // Row 0 is the heading, so two requests give three rows, the newest in row 1.
  ASSERT_EQ(grid->Rows(), 3);
  EXPECT_EQ(grid->TextMatrix(1, 0), "2");
  EXPECT_EQ(grid->ColSel(), 5) << "columns 1 to 5 of the row are selected";
  EXPECT_TRUE(ui::FromQt(dialog.Control<QLabel>(CZ3950MaintDlg::kCount)->text()).empty());
  // The buttons act on the grid's current row. Row 1 is request 2, the one with 25 retrieved
  // records.
  grid->SetRow(1);
  dialog.OnSearchClick();
  EXPECT_EQ(ui::FromQt(dialog.Control<QLabel>(CZ3950MaintDlg::kCount)->text()), E(475) + " 25");

  // The reply is scripted before the click, because the message comes up while the click is still
  // being handled.
  prompts.ExpectMessage(E(481));
  dialog.Control<QPushButton>(CZ3950MaintDlg::kDeleteRequest)->click();
  EXPECT_EQ(prompts.MessageTypes().back(), platform::MB_ICONEXCLAMATION);
  EXPECT_EQ(dialog.Maintenance().CountRecords(2), 0);
  EXPECT_EQ(grid->Rows(), 3) << "the request stays listed";

  prompts.ExpectMessage(E(477));
  dialog.Control<QPushButton>(CZ3950MaintDlg::kUnlock)->click();
  prompts.ExpectMessage(E(481));
  dialog.Control<QPushButton>(CZ3950MaintDlg::kReindex)->click();

  prompts.ExpectMessage(E(482), platform::IDNO);
  dialog.Control<QPushButton>(CZ3950MaintDlg::kDeleteAll)->click();
  EXPECT_EQ(grid->Rows(), 3) << "No changes nothing";
  prompts.ExpectMessage(E(482), platform::IDYES);
  dialog.Control<QPushButton>(CZ3950MaintDlg::kDeleteAll)->click();
  // Only the heading row is left, so the grid was filled again after the deletion.
  EXPECT_EQ(grid->Rows(), 1);
  EXPECT_EQ(dialog.Maintenance().Requests().GetLastMfn(), 0);
  dialog.Control<QPushButton>(CZ3950MaintDlg::kClose)->click();
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
}

TEST(ZMaintenanceCommand, RefusedWhileAWorkerRunsAndOpenedOnceItHasEnded) {
  Shell shell;
  shell.Start();
  InstallZ3950Dialogs();
  // No thread is started; the flag alone stands for a running worker.
  ZWorkerRunning = true;  // a worker run
  // Two messages are expected in this order: the question, answered with yes, and then the
  // refusal. No dialog is scripted, as none may open.
  shell.prompts.ExpectMessage("Maintain", platform::IDYES).ExpectMessage("The Z39.50 worker is running");
  shell.Run(ui::cmd::kZ3950Maintenance);
  EXPECT_TRUE(ZStopRequested) << "the worker is asked to stop";

  ZWorkerRunning = false;  // it has ended
  bool opened = false;
  shell.prompts.ExpectMessage("Maintain", platform::IDYES).ExpectDialog("CZ3950MaintDlg", [&](platform::ModalDialog& d) {
    opened = true;
    // The command itself holds the running flag while the dialog is open, which keeps the timer
    // from starting a worker, and gives it back afterwards.
    EXPECT_TRUE(ZWorkerRunning) << "no worker starts beside the dialog";
    auto& dialog = dynamic_cast<CZ3950MaintDlg&>(d);
    dialog.InitDialog();
    EXPECT_EQ(dialog.Requests()->Rows(), 1);
    return platform::IDCANCEL;
  });
  shell.Run(ui::cmd::kZ3950Maintenance);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(ZWorkerRunning);
  // The stop request raised by the refused command is still standing here; it takes a timer tick
  // to lower it.
  shell.Frame().OnTimer();
  EXPECT_FALSE(ZStopRequested) << "the next tick lowers the stop request";
  // The maintenance dialog and the view hooks were installed for the whole process, so they are
  // taken out again for the tests that follow.
  CQuorvelApp::SetMaintenanceDialog(nullptr);
  ViewHooks() = RecordViewHooks{};
}
