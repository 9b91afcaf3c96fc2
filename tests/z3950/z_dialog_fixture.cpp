/*
 * Puts the worker flags, the message table and the server folder setting into a known state around
 * each dialog test, and fills the work databases with no worker running. The two add helpers open
 * the databases, append their records and close them before they call UpdateIndexes, which opens
 * and closes the databases for itself.
 */
#include "z_dialog_fixture.h"

#include "platform/files.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"

void ZDialogTest::SetUp() {
  SetCodePageFiles("", "");
  ZStopRequested = false;
  ZWorkerRunning = false;
  ZDatabaseBusy = false;
  // Each entry gets its own number as text, so a test can tell from "E434" alone which entry a
  // dialog showed.
  for (int k = 420; k <= 494; ++k) Messages().SetText(k, E(k));
  Config().SERVERZ = "C:\\servers\\";
}

void ZDialogTest::TearDown() {
  ZDatabaseBusy = false;
  ZStopRequested = false;
  Messages().Clear();
  Config().SERVERZ.clear();
}

void ZDialogTest::WriteServers(const std::vector<ZTestServerRecord>& servers, const std::string& folder) {
  // The folder must end in a separator: its last character is cut off here, while the file name is
  // appended to the uncut text below.
  platform::CreateFolder(folder.substr(0, folder.size() - 1));
  CTyxoDatabase db;
  db.Create(folder + "server.mst", false);
  for (const ZTestServerRecord& s : servers) {
    db.ResetRecord(0);
    db.AddField(1, s.name);
    db.AddField(2, s.host);
    db.AddField(3, s.port);
    db.AddField(4, s.database);
    if (s.deleted) db.MarkDeleted();
    db.Write(true);
  }
  db.Close();
}

std::vector<int> ZDialogTest::AddRetrieved(int id, int count, const std::string& title) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  std::vector<int> mfns;
  for (int k = 1; k <= count; ++k) {
    const std::string text = "<3000>00000nam a2200000 a 4500</3000><100>1#^aAuthor " + std::to_string(k) +
                             "</100><245>10^a" + title + " " + std::to_string(k) + "</245>" +
                             ZRetrievedRecord::Tail("127.0.0.1", "210", "Default", "Test", std::to_string(id));
    mfns.push_back(records.AddRecord(text, true));
  }
  CloseZDatabases(records, log, requests);
  UpdateIndexes();
  return mfns;
}

void ZDialogTest::AddLogLines(int id, int count) {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  for (int k = 1; k <= count; ++k)
    log.AddRecord(ZLogRecord::Text(std::to_string(id), "2006030209050" + std::to_string(k % 10), "line " + std::to_string(k), ""),
                  true);
  CloseZDatabases(records, log, requests);
  UpdateIndexes();
}

void ZDialogTest::UpdateIndexes() {
  CRecordStore records, log, requests;
  OpenZDatabases(records, log, requests);
  UpdateZIndexes(records, log);
  CloseZDatabases(records, log, requests);
}
