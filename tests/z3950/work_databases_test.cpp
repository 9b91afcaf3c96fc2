// The work databases, the record texts and the time stamps.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/system.h"
#include "testkit.h"
#include "z3950/z_databases.h"
#include "z3950/z_records.h"

namespace fs = std::filesystem;

// Checks the work databases on a temporary drive C:, then the texts and stamps that go into their
// records. OpenZDatabases creates what is missing and keeps what exists, while CreateZScratch
// empties its database at each call; both return an empty string on success and otherwise the path
// that failed. The record texts are checked as plain strings, without a database.
TEST(ZWorkDatabases, TheFirstOpenCreatesThemEmptyWithTheirIndexDefinitions) {
  testkit::TempFolder tmp;
  CRecordStore records, log, requests;
  EXPECT_EQ(OpenZDatabases(records, log, requests), "");
  for (const char* name : {"zrecs.mst", "logz3950.mst", "zsearchs.mst"})
    EXPECT_TRUE(platform::FileExists(std::string("C:\\Temp\\") + name)) << name;
  EXPECT_EQ(records.GetLastMfn(), 0);
  EXPECT_EQ(tmp.Read("c/Temp/zrecs.fst"), "1 0 v9010^a");
  EXPECT_EQ(tmp.Read("c/Temp/logz3950.fst"), "1 0 v1");
  EXPECT_FALSE(platform::FileExists("C:\\Temp\\zsearchs.fst")) << "the queue is read by MFN only";
  ASSERT_GT(records.AddRecord("<245>T</245><9010>^a12</9010>", true), 0);
  CloseZDatabases(records, log, requests);

  // A second open keeps what is there.
  EXPECT_EQ(OpenZDatabases(records, log, requests), "");
  EXPECT_EQ(records.GetLastMfn(), 1);
  CloseZDatabases(records, log, requests);
}

TEST(ZWorkDatabases, WhatCannotBeCreatedOrOpenedIsNamed) {
  struct Case {
    const char* blocker;  // below drive C:, made a folder or a file where the name is needed
    bool folder;
    // The path expected back. A file in place of the Temp folder is reported as the folder; a
    // folder in place of a master file is reported as that file.
    std::string named;
  } cases[] = {
      {"Temp", false, "C:\\Temp\\"},
      {"Temp/zrecs.mst", true, "C:\\Temp\\zrecs.mst"},
      {"Temp/logz3950.mst", true, "C:\\Temp\\logz3950.mst"},
      {"Temp/zsearchs.mst", true, "C:\\Temp\\zsearchs.mst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocker);
    // A new drive for each case, so that one blocker does not also stop the next case.
    testkit::TempFolder tmp;
    if (c.folder) fs::create_directories(tmp.DriveC() + "/" + c.blocker);
    else tmp.Write(std::string("c/") + c.blocker, "not a folder");
    CRecordStore records, log, requests;
    EXPECT_EQ(OpenZDatabases(records, log, requests), c.named);
    CloseZDatabases(records, log, requests);
  }
}

TEST(ZWorkDatabases, TheScratchDatabaseIsMadeAnewEachTime) {
  testkit::TempFolder tmp;
  CRecordStore scratch;
  ASSERT_EQ(CreateZScratch(scratch), "");
  ASSERT_GT(scratch.AddRecord("<1>a</1>", false), 0);
  scratch.Close();
  ASSERT_EQ(CreateZScratch(scratch), "");
  EXPECT_EQ(scratch.GetLastMfn(), 0) << "an existing one becomes empty";
  scratch.Close();
  // The file has to go first, since a folder cannot be made under a name already in use. The
  // folder then keeps the database from being created.
  fs::remove(tmp.DriveC() + "/Temp/ztemp.mst");
  fs::create_directories(tmp.DriveC() + "/Temp/ztemp.mst");
  EXPECT_EQ(CreateZScratch(scratch), "C:\\Temp\\ztemp.mst");
}

TEST(ZRecords, OutsideTextLosesItsAngleBrackets) {
  EXPECT_EQ(ZSafeText("a<245>b</245>c"), "a[245]b[/245]c");
  EXPECT_EQ(ZSafeText("plain ^a text"), "plain ^a text");
  // Only the arguments lose their brackets; the field tags that Tail adds stay. Host, port and
  // database are joined as host:port/database, so "h<1>", "2>" and "d<" give "h[1]:2]/d[".
  EXPECT_EQ(ZRetrievedRecord::Tail("h<1>", "2>", "d<", "n>x", "7<"),
            "<9000>1</9000><9001>^ah[1]:2]/d[^bn]x</9001><9010>^a7[</9010>");
  EXPECT_EQ(ZLogRecord::Text("3", "20060302090503", "S - <1>m", "info<4>"),
            "<1>3</1><2>20060302090503</2><3>S - [1]m:info[4]</3><4>3</4>");
  EXPECT_EQ(ZLogRecord::Text("3", "20060302090503", "S - done", ""),
            "<1>3</1><2>20060302090503</2><3>S - done</3><4>3</4>") << "no detail, no colon";
}

TEST(ZRecords, StatusValuesReadAsNumbers) {
  // Text that is empty or no number reads as 0, the same value as pending. The starting status
  // also reads as 0.
  struct Case {
    std::string status;
    int value;
  } cases[] = {{zstatus::kPending, 0}, {zstatus::kTaken, 1}, {zstatus::kDone, 2}, {zstatus::kFailed, 9},
               {zstatus::kStarting, 0}, {"7", 7}, {"", 0}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(zstatus::Value(c.status), c.value) << "'" << c.status << "'";
}

TEST(ZRecords, TimeStampsOfTheLocalClock) {
  // A fixed clock with one-digit parts shows the padding: month 3 becomes "03" and second 3
  // becomes "03".
  platform::SetClock([] { return platform::LocalTime{2006, 3, 2, 9, 5, 3, 4}; });
  EXPECT_EQ(GetLocalTimeText(), "2006-03-02 09:05:03");
  EXPECT_EQ(GetLocalTimeStamp(), "20060302090503");
  // Takes the fixed clock out again so that later tests do not run on it. The stamp now varies, so
  // only its 14 digits are counted.
  platform::SetClock(nullptr);
  EXPECT_EQ(GetLocalTimeStamp().size(), 14u);
}
