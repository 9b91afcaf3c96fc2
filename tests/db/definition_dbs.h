#pragma once
// Small databases built with the engine for the loader tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "engine/application.h"
#include "testkit.h"

namespace defs_test {

struct TestRecord {
  std::vector<std::pair<int, std::string>> fields;  // Windows text
  bool deleted = false;
};

// Creates the database at a Windows path (its folder made first) and writes the records, one MFN
// each in order.
inline void MakeDatabase(const std::string& hostFolder, const std::string& winPath,
                         const std::vector<TestRecord>& records, bool withIndex = false) {
  std::filesystem::create_directories(hostFolder);
  CTyxoDatabase db;
  ASSERT_GE(db.Create(winPath, withIndex), 0) << winPath;
  for (const auto& r : records) {
    db.ResetRecord(0);
    for (const auto& [tag, text] : r.fields) db.AddField(tag, text);
    if (r.deleted) db.MarkDeleted();
    ASSERT_EQ(db.Write(true), 0) << winPath;
  }
  db.Close();
}

inline size_t SpaceCount() { return tyxo::AllSpaces().size(); }

// A catalogue folder C:\cat with its definition databases in C:\cat\quorvel.
struct LoaderFixture : ::testing::Test {
  testkit::TempFolder tmp;
  std::string quorvelHost() const { return tmp.DriveC() + "/cat/quorvel"; }
  const std::string fdt = "C:\\cat\\quorvel\\fdt21.mst";
  const std::string fmt = "C:\\cat\\quorvel\\fmt21.mst";
  const std::string pft = "C:\\cat\\quorvel\\pft21.mst";
};

}  // namespace defs_test
