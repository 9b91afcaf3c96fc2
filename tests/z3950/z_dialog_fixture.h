#pragma once
// Tests of the Z39.50 dialogs and their logic: a temporary drive C: with the work folder
// C:\Temp\, a server list in C:\servers\, message texts "E<k>" for the entries the dialogs use,
// the scripted prompts, and helpers that fill the work databases as the worker would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "app/worker_flags.h"
#include "db/codepage_conversion.h"
#include "db/message_table.h"
#include "db/record_store.h"
#include "testkit.h"
#include "z_work_area.h"

// One record of server.mst.
struct ZTestServerRecord {
  std::string name, host, port, database;
  bool deleted = false;
};

class ZDialogTest : public ::testing::Test {
 public:
  testkit::TempFolder tmp;
  testkit::ScriptedPrompts prompts;
  ZWorkArea work;

  void SetUp() override;
  void TearDown() override;

  static std::string E(int k) { return "E" + std::to_string(k); }

  // server.mst in the folder (C:\servers\ unless told) with these records.
  static void WriteServers(const std::vector<ZTestServerRecord>& servers, const std::string& folder = "C:\\servers\\");
  // Retrieved records of request id, as the worker stores them (title "<title> k"), and log
  // lines; both inverted files brought up to date afterwards. The MFNs of the records.
  static std::vector<int> AddRetrieved(int id, int count, const std::string& title = "Title");
  static void AddLogLines(int id, int count);
  static void UpdateIndexes();
};
