#pragma once
// A test of the worker: a temporary drive C: (the work folder C:\Temp\ lies on it), a running
// yaz-ztest, message texts "E<k> " for the worker's entries, and short bounds.
#include <gtest/gtest.h>

#include <string>

#include "app/worker_flags.h"
#include "db/codepage_conversion.h"
#include "db/message_table.h"
#include "testkit.h"
#include "z3950/z_worker.h"
#include "z_work_area.h"
#include "ztest_server.h"

class ZWorkerTest : public ::testing::Test {
 protected:
  testkit::TempFolder tmp;
  ZTestServer server{tmp.Path() + "/ztest.log"};
  ZWorkArea work;
  RecordingHost host;
  ZWorkerSettings settings;

  void SetUp() override {
    ASSERT_TRUE(server.Running()) << "yaz-ztest did not start";
    SetCodePageFiles("", "");
    ZStopRequested = false;
    ZWorkerRunning = false;
    for (int k : {434, 454, 455, 456, 457, 458, 459, 460, 461, 465, 468, 494}) Messages().SetText(k, E(k));
    settings.networkTimeoutSeconds = 5;
    settings.waitBoundMillis = 1000;
  }
  void TearDown() override {
    ZStopRequested = false;
    Messages().Clear();
  }

  // The test text of entry k: "E<k>", with a blank at the end where a number or path follows
  // the text, as in the program's own texts.
  static std::string E(int k) {
    const bool followed = k == 434 || k == 454 || k == 455 || k == 456 || k == 460 || k == 461;
    return "E" + std::to_string(k) + (followed ? " " : "");
  }
  std::string Server(const std::string& name, const std::string& database = "Default") const {
    return ZWorkArea::Server(name, server.Port(), database);
  }
  // "127.0.0.1:<port>/" + database, as the log and field 9001 name a server.
  std::string Address(const std::string& database = "Default") const {
    return "127.0.0.1:" + server.PortText() + "/" + database;
  }
  void Run() { RunZRetrieval(host, settings); }
};
