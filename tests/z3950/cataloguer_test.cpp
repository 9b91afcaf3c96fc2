// A cataloguer's Z39.50 retrieval on the demo catalogue, offscreen against yaz-ztest: a search
// composed on two servers, the worker run from the main frame's timer, the queue's colour before
// and after, a retrieved record viewed and inserted, and the new record found by the search
// window.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "catalog_fixture.h"
#include "db/record_store.h"
#include "editor/record_view_dlg.h"
#include "search_app_fixture.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/msflexgrid.h"
#include "z3950/z3950_dlg.h"
#include "z3950/z3950_install.h"
#include "z3950/z_retrieval_thread.h"
#include "z3950/z_search_dlg.h"
#include "z_dialog_fixture.h"
#include "ztest_server.h"

namespace {

std::string Field(CTyxoDatabase& db, int tag) {
  std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
  return db.GetField(tag, 0, 1, buffer.data(), CRecordStore::kFieldBufferSize - 1) > 0 ? buffer.data() : "";
}

}  // namespace

TEST(ZCataloguer, ComposesASearchLetsTheWorkerRunViewsInsertsAndFindsTheRecord) {
  searchfx::SearchApp s{searchfx::SearchApp::Demo{}, {"INTERVALZ=20", "SERVERZ=\\quorvel\\z\\", "UPDATE=1"}};
  ZTestServer server{s.inst.Temp().Path() + "/ztest.log"};
  ASSERT_TRUE(server.Running());
  s.inst.WriteC("cat/demo/quorvel/quorvel2.cip",
                "LDR=1000\r\nAUTONUMBER=\\cat\\demo\\quorvel\\autonum.txt\r\nAUTOPREFIX=QRV\r\nFORMATS=card,brief\r\n");
  s.inst.WriteC("cat/demo/quorvel/autonum.txt", "33");
  ZDialogTest::WriteServers({{"North", "127.0.0.1", server.PortText(), "Default"},
                             {"South", "127.0.0.1", server.PortText(), "Default"}},
                            "C:\\quorvel\\z\\");
  s.Start();
  InstallZ3950Worker(5);
  InstallZ3950Dialogs();
  CQuorvelView* editor = s.Editor();
  ASSERT_NE(editor, nullptr);

  // The queue is empty; a new search for five records of any kind on both servers.
  std::uint32_t pending = 0;
  s.prompts.ExpectDialog("CZ3950Dlg", [&](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CZ3950Dlg&>(d);
    dialog.InitDialog();
    EXPECT_EQ(dialog.Requests()->Rows(), 1);
    dialog.Control<QPushButton>(CZ3950Dlg::kNewSearch)->click();
    EXPECT_EQ(dialog.Requests()->Rows(), 2);
    pending = fixture::CellBack(*dialog.Requests(), 1, 2);
    dialog.Control<QPushButton>(CZ3950Dlg::kCancel)->click();
    return platform::IDCANCEL;
  });
  s.prompts.ExpectDialog("CZSearchDlg", [&](platform::ModalDialog& d) {
    auto& form = dynamic_cast<CZSearchDlg&>(d);
    form.InitDialog();
    EXPECT_EQ(form.Control<QTreeWidget>(CZSearchDlg::kServers)->topLevelItemCount(), 2);
    form.Control<QLineEdit>(CZSearchDlg::kTerm1)->setText("5");
    form.Control<QPushButton>(CZSearchDlg::kSelectAll)->click();
    form.Control<QPushButton>(CZSearchDlg::kSubmit)->click();
    return form.result();
  });
  ASSERT_TRUE(ui::Router().Execute(ui::cmd::kZ3950Dialog));
  EXPECT_EQ(pending, CRecordStore::kStatusDoneColour) << "pending: light green";

  // The timer starts the worker on its twentieth tick; it works through the queue and ends.
  int started = 0;
  for (int tick = 1; tick <= 20 && !started; ++tick) {
    s.Frame().OnTimer();
    if (s.Frame().WorkerRecorded()) started = tick;
  }
  ASSERT_EQ(started, 20);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (s.Frame().WorkerRecorded() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(s.Frame().WorkerRecorded());

  // Opened again: the request is done; its results and log, a record viewed and inserted.
  std::string viewed;
  int inserted = 0;
  std::uint32_t done = 0, marked = 0;
  s.prompts.ExpectDialog("CZ3950Dlg", [&](platform::ModalDialog& d) {
    auto& dialog = dynamic_cast<CZ3950Dlg&>(d);
    dialog.InitDialog();
    CMSFlexGrid* requests = dialog.Requests();
    done = fixture::CellBack(*requests, 1, 0);
    requests->SetRow(1);
    requests->SetCol(2);  // the display-query cell
    emit requests->Click();
    CMSFlexGrid* results = dialog.Results();
    EXPECT_EQ(results->Rows(), 11) << "five records from each server";
    EXPECT_GT(dialog.LogGrid()->Rows(), 4);
    results->SetRow(1);
    inserted = std::stoi(results->TextMatrix(1, 0));
    dialog.Control<QPushButton>(CZ3950Dlg::kShowRecord)->click();
    dialog.Control<QPushButton>(CZ3950Dlg::kInsert)->click();
    marked = fixture::CellBack(*results, 1, 3);
    dialog.Control<QPushButton>(CZ3950Dlg::kCancel)->click();
    return platform::IDCANCEL;
  });
  fixture::ExpectViewer(s.prompts, viewed);
  ASSERT_TRUE(ui::Router().Execute(ui::cmd::kZ3950Dialog));
  EXPECT_EQ(done, CRecordStore::kStatusOtherColour) << "done: light grey-blue";
  EXPECT_NE(viewed.find(" 9001:   ^a127.0.0.1:" + server.PortText() + "/Default^bNorth"), std::string::npos) << viewed;
  EXPECT_NE(viewed.find(" 3000:   "), std::string::npos);
  EXPECT_EQ(marked, CZ3950Dlg::kInsertedColour);
  EXPECT_GT(inserted, 0);

  // The editor shows the new catalogue record with its control number and source.
  CRecordSession& session = editor->Session();
  EXPECT_EQ(session.CurrentMfn(), 33);
  EXPECT_EQ(Field(session.Database(), 1), "QRV000033");
  EXPECT_EQ(Field(session.Database(), 9010), "^a1");
  EXPECT_EQ(session.Database().GetOccurrenceCount(3000), 0);

  // The search window finds it by its control number.
  ASSERT_NE(s.OpenSearch(), nullptr);
  s.Search("QRV000033");
  const std::vector<std::string> rows = s.Rows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "33|QRV000033");
  EXPECT_EQ(rows[1], "|") << "one hit only";
  s.Frame().close();
  CMainFrame::SetWorkerStarter(nullptr);
  CQuorvelApp::SetMaintenanceDialog(nullptr);
}
