// The Z39.50 dialog offscreen: the title row, refusals while the worker writes, repeat, the
// delete button and the size line.
#include <QLabel>
#include <QPushButton>

#include "engine/record_locks.h"
#include "ui/msflexgrid.h"
#include "ui/text.h"
#include "z3950/z3950_dlg.h"
#include "z_dialog_fixture.h"

namespace {

using ZQueueDialog = ZDialogTest;

void ClickRow(CMSFlexGrid* grid, int row, int col = 0) {
  grid->SetRow(row);
  grid->SetCol(col);
  emit grid->Click();
}

}  // namespace

TEST_F(ZQueueDialog, ListsRefusesRepeatsAndDeletes) {
  work.Queue({{"^ah"}, "10", "q1", "2"});
  work.Queue({{"^ah"}, "10", "q2", "9"});
  const std::vector<int> mfns = AddRetrieved(2, 3);
  AddLogLines(2, 2);
  CZ3950Dlg dialog;
  dialog.InitDialog();
  EXPECT_EQ(ui::FromQt(dialog.Control<QLabel>(CZ3950Dlg::kSize)->text()).substr(0, 2), "0 ") << "a small zrecs.mst";
  CMSFlexGrid* requests = dialog.Requests();
  ASSERT_EQ(requests->Rows(), 3);
  EXPECT_EQ(requests->TextMatrix(1, 0), "2");

  ClickRow(requests, 0);
  EXPECT_EQ(dialog.Results()->Rows(), 1) << "the title row does nothing";

  // While the worker writes: one message for the log, one for the results.
  ZDatabaseBusy = true;
  prompts.ExpectMessage(E(467)).ExpectMessage(E(467));
  ClickRow(requests, 1, 2);
  EXPECT_EQ(dialog.Results()->Rows(), 1);
  ZDatabaseBusy = false;

  ClickRow(requests, 1, 2);
  ASSERT_EQ(dialog.Results()->Rows(), 4);
  EXPECT_EQ(dialog.LogGrid()->Rows(), 2);
  EXPECT_EQ(dialog.LogGrid()->RowHeight(1), 400);
  EXPECT_EQ(ui::FromQt(dialog.Control<QLabel>(CZ3950Dlg::kResultsLabel)->text()), "[3] " + E(430));

  // The delete button: refused while the worker writes, else the row goes.
  dialog.Results()->SetRow(2);
  ZDatabaseBusy = true;
  prompts.ExpectMessage(E(467));
  dialog.Control<QPushButton>(CZ3950Dlg::kDelete)->click();
  EXPECT_EQ(dialog.Results()->Rows(), 4);
  ZDatabaseBusy = false;
  dialog.Control<QPushButton>(CZ3950Dlg::kDelete)->click();
  ASSERT_EQ(dialog.Results()->Rows(), 3);
  EXPECT_EQ(dialog.Results()->TextMatrix(2, 0), std::to_string(mfns[2]));
  ClickRow(requests, 1);
  EXPECT_EQ(dialog.Results()->Rows(), 3) << "a later listing skips the deleted record";

  // Repeat: the new request is listed first, pending.
  dialog.Control<QPushButton>(CZ3950Dlg::kRepeat)->click();
  ASSERT_EQ(requests->Rows(), 4);
  EXPECT_EQ(requests->TextMatrix(1, 0), "3");
  EXPECT_EQ(requests->TextMatrix(1, 5), "q2");
  // A repeat whose add fails is reported.
  tyxo::LockSet other(tmp.DriveC() + "/Temp/zsearchs.xrf");
  ASSERT_EQ(other.LockDatabaseByte(tyxo::kLockBase), 0);
  requests->SetRow(3);
  prompts.ExpectMessage(E(466));
  dialog.Control<QPushButton>(CZ3950Dlg::kRepeat)->click();
  other.UnlockDatabaseByte(tyxo::kLockBase);
  EXPECT_EQ(work.Status(1), "2");

  dialog.Control<QPushButton>(CZ3950Dlg::kStop)->click();
  EXPECT_TRUE(ZStopRequested);
  dialog.Control<QPushButton>(CZ3950Dlg::kCancel)->click();
  EXPECT_EQ(dialog.RequestStore().GetLastMfnChecked(), -1) << "the databases are closed when the dialog ends";
}
