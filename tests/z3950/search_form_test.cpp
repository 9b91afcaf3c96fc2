// The search form: the server list, the checks of a submit, the request it queues, and the form
// offscreen as a cataloguer fills it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "db/message_entries.h"
#include "ui/text.h"
#include "z3950/z_databases.h"
#include "z3950/z_request_compose.h"
#include "z3950/z_search_dlg.h"
#include "z3950/z_servers.h"
#include "z_dialog_fixture.h"

namespace {

using ZSearchForm = ZDialogTest;

// Follows a search from the server list to the queued request: ReadZServers turns the list into
// rows, SubmitZRequest checks a form and adds a record to the request store, and CZSearchDlg
// drives the same submit from its controls. Tests that queue something open the three work
// databases themselves and close them before RequestField opens them again to read the result. Row
// makes servers that differ only in name, so the order of the chosen servers shows in the stored
// fields.
ZServerRow Row(const std::string& name) { return {0, name, "Default", "127.0.0.1", "210"}; }

// Fields of request mfn (occurrence order).
std::vector<std::string> RequestField(int mfn, int tag) {
  // Uses stores of its own, so the values come from what was written and not from a record still
  // loaded in the caller's store. Occurrences count from 1; a tag that is absent gives an empty
  // vector, which makes a comparison fail cleanly.
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  std::vector<std::string> out;
  requests.ReadRecord(mfn, 0);
  std::vector<char> buffer(CRecordStore::kFieldBufferSize, '\0');
  for (int occ = 1; occ <= requests.GetOccurrenceCount(tag); ++occ) {
    requests.GetField(tag, 0, occ, buffer.data(), CRecordStore::kFieldBufferSize - 1);
    out.push_back(buffer.data());
  }
  CloseZDatabases(records, log, requests);
  return out;
}

}  // namespace

TEST_F(ZSearchForm, TheServerListLeavesOutRecordsThatDoNotReadAndMakesNamesSafe) {
  // The values here are name, host, port and database, while ZServerRow holds the database before
  // the host. The fifth value marks the second server as deleted.
  WriteServers({{"First", "h1", "1", "d1"},
                {"Removed", "h2", "2", "d2", true},
                {"Third <x>", "h<3>", "3", "d>3"}});
  CTyxoDatabase servers;
  ASSERT_GT(servers.Open(ZServerListPath()), 0);
  const std::vector<ZServerRow> rows = ReadZServers(servers);
  servers.Close();
  ASSERT_EQ(rows.size(), 2u) << "the deleted server is not offered, nor the row before it twice";
  EXPECT_EQ(rows[0].name, "First");
  EXPECT_EQ(rows[0].database, "d1");
  EXPECT_EQ(rows[0].host, "h1");
  EXPECT_EQ(rows[0].port, "1");
  // The row keeps the MFN of its record, not its place in the list: the third record is the second
  // row.
  EXPECT_EQ(rows[1].mfn, 3);
  // Angle brackets delimit fields in the record text, so each is replaced by a square one, also
  // where it has no partner, as in "d>3".
  EXPECT_EQ(rows[1].name, "Third [x]");
  EXPECT_EQ(rows[1].host, "h[3]");
  EXPECT_EQ(rows[1].database, "d]3");
}

TEST_F(ZSearchForm, ASubmitIsRefusedWithoutTermsOrServers) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  // Terms must be filled from the first without a gap: "a", "", "c" is refused like an empty form.
  // With "a" alone the terms pass, and the check for a server is the one that answers.
  struct Case {
    std::array<std::string, 3> terms;
    bool server;
    int message;
  } cases[] = {
      {{"", "", ""}, true, msg::kZTermsMissing},
      {{"a", "", "c"}, true, msg::kZTermsMissing},
      {{"", "b", ""}, true, msg::kZTermsMissing},
      {{"a", "", ""}, false, msg::kZNoServerChosen},
      {{"a", "b", "c"}, false, msg::kZNoServerChosen},
  };
  for (const Case& c : cases) {
    ZRequestForm form;
    form.query.terms = c.terms;
    if (c.server) form.servers.push_back(Row("S"));
    EXPECT_EQ(SubmitZRequest(requests, form).message, c.message) << c.terms[0] << "|" << c.terms[1] << "|" << c.terms[2];
  }
  EXPECT_EQ(requests.GetLastMfn(), 0) << "nothing was queued";
  CloseZDatabases(records, log, requests);
}

TEST_F(ZSearchForm, TheRequestHoldsTheChosenServersInOrderAndTheSafeQuery) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  // A record already in the queue makes the expected id 2, so an id that is merely always 1 would
  // be noticed.
  ASSERT_EQ(requests.AddRecord("<1>1</1><7>2</7>", true), 1);
  ZRequestForm form;
  form.query.terms = {"moby <dick>", "", ""};
  form.query.accessPoints = {3, 0, 0};
  form.servers = {Row("One"), Row("Three")};
  form.limit = "100";
  const ZSubmitOutcome outcome = SubmitZRequest(requests, form);
  CloseZDatabases(records, log, requests);
  ASSERT_EQ(outcome.message, 0);
  ASSERT_EQ(outcome.mfn, 2);
  EXPECT_EQ(RequestField(2, 1), std::vector<std::string>{"2"}) << "the id is the last MFN + 1";
  ASSERT_EQ(RequestField(2, 2).size(), 1u);
  // The stamp depends on the clock, so only its length is checked: 19 characters, as in
  // "2006-03-02 09:05:03".
  EXPECT_EQ(RequestField(2, 2)[0].size(), 19u);
  EXPECT_EQ(RequestField(2, 3), std::vector<std::string>{"moby [dick]"});
  // One occurrence for each server, in the order of form.servers: ^a host, ^b port, ^c database,
  // ^d name.
  EXPECT_EQ(RequestField(2, 4), (std::vector<std::string>{"^a127.0.0.1^b210^cDefault^dOne", "^a127.0.0.1^b210^cDefault^dThree"}));
  EXPECT_EQ(RequestField(2, 5), std::vector<std::string>{"100"});
  // Access point 3 becomes "@attr 1=4". The term is quoted because it contains a space; the single
  // words in the dialog test below stay unquoted.
  EXPECT_EQ(RequestField(2, 6), std::vector<std::string>{"@attr 1=4 \"moby [dick]\""});
  EXPECT_EQ(RequestField(2, 7), std::vector<std::string>{"0"});
}

TEST_F(ZSearchForm, ACataloguerFillsTheFormAndSubmits) {
  WriteServers({{"Alpha", "a.example", "210", "Books"}, {"Beta", "b.example", "211", "Films"},
                {"Gamma", "c.example", "212", "Maps"}});
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  {
    // The inner scope ends the form before the store it was given is closed.
    CZSearchDlg form;
    form.SetSearchStore(requests);
    form.InitDialog();
    EXPECT_TRUE(form.ServerListOpen());
    auto* list = form.Control<QTreeWidget>(CZSearchDlg::kServers);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(ui::FromQt(list->headerItem()->text(1)), E(491));
    EXPECT_EQ(ui::FromQt(list->topLevelItem(1)->text(0)), "Beta");
    EXPECT_EQ(ui::FromQt(list->topLevelItem(1)->text(1)), "Films");
    EXPECT_EQ(ui::FromQt(list->topLevelItem(1)->text(2)), "b.example");
    EXPECT_EQ(ui::FromQt(list->topLevelItem(1)->text(3)), "211");
    auto* access = form.Control<QComboBox>(CZSearchDlg::kAccess2);
    ASSERT_EQ(access->count(), 11);
    EXPECT_EQ(ui::FromQt(access->itemText(10)), E(446));
    auto* limit = form.Control<QComboBox>(CZSearchDlg::kLimit);
    ASSERT_EQ(limit->count(), 8);
    EXPECT_EQ(ui::FromQt(limit->itemText(3)), "100 " + E(447));

    // Submitting with no server chosen keeps the form open.
    form.Control<QLineEdit>(CZSearchDlg::kTerm1)->setText("whales");
    // The expectation has to be set before the click, because click() runs the submit and its
    // message before it returns.
    prompts.ExpectMessage(E(463));
    form.Control<QPushButton>(CZSearchDlg::kSubmit)->click();
    EXPECT_EQ(form.QueuedMfn(), 0);

    // Rows 1 and 3, two terms with OR, limit 100.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    // The trailing $ asks for truncation: the readable query keeps it, while the query for the
    // server drops it and gets "@attr 5=1" instead.
    form.Control<QLineEdit>(CZSearchDlg::kTerm2)->setText("sea$");
    form.Control<QComboBox>(CZSearchDlg::kOperator1)->setCurrentIndex(1);
    // Only the first access point is chosen. The second stays at its initial entry, which gives
    // "@attr 1=1003" in the query below.
    form.Control<QComboBox>(CZSearchDlg::kAccess1)->setCurrentIndex(3);
    limit->setCurrentIndex(3);
    form.Control<QPushButton>(CZSearchDlg::kSubmit)->click();
    EXPECT_EQ(form.QueuedMfn(), 1);
    EXPECT_EQ(form.result(), platform::IDOK);
    EXPECT_FALSE(form.ServerListOpen()) << "the server list is closed when the form ends";
  }
  CloseZDatabases(records, log, requests);
  EXPECT_EQ(RequestField(1, 3), std::vector<std::string>{"whales + sea$"});
  EXPECT_EQ(RequestField(1, 4), (std::vector<std::string>{"^aa.example^b210^cBooks^dAlpha", "^ac.example^b212^cMaps^dGamma"}));
  // The list entry reads "100 " and a word, but only the number is stored.
  EXPECT_EQ(RequestField(1, 5), std::vector<std::string>{"100"});
  // The operator stands before both operands here, while field 3 shows the same query with " + "
  // between the terms.
  EXPECT_EQ(RequestField(1, 6), std::vector<std::string>{"@or @attr 1=4 whales @attr 1=1003 @attr 5=1 sea"});
}

TEST_F(ZSearchForm, WithoutAServerListEverySubmitAsksForAServer) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  CZSearchDlg form;
  form.SetSearchStore(requests);
  form.InitDialog();
  // No WriteServers call comes before this, so there is no list to read and the form opens without
  // rows.
  EXPECT_EQ(form.Control<QTreeWidget>(CZSearchDlg::kServers)->topLevelItemCount(), 0);
  form.Control<QLineEdit>(CZSearchDlg::kTerm1)->setText("x");
  prompts.ExpectMessage(E(463));
  // Selecting all of an empty list chooses nothing. The term is filled in, so the submit gets past
  // the check of the terms and asks for a server.
  form.Control<QPushButton>(CZSearchDlg::kSelectAll)->click();
  form.Control<QPushButton>(CZSearchDlg::kSubmit)->click();
  EXPECT_EQ(requests.GetLastMfn(), 0);
  CloseZDatabases(records, log, requests);
}
