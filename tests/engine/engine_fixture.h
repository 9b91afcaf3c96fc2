#pragma once
// A temporary folder with a live engine application, and small helpers over the Tyxo* calls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tyxo.h"
#include "testkit.h"

namespace enginetest {

using Fields = std::vector<std::pair<int, std::string>>;

inline std::string Field(int space, int tag, int occ = 1) {
  std::vector<char> buf(1 << 20);
  const int n = TyxoGetField(space, tag, occ, buf.data(), static_cast<int>(buf.size()) - 1);
  return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string();
}

// The fields of slot 0 in record order.
inline Fields AllFields(int space) {
  Fields out;
  std::vector<TyxoDirectoryEntry> dir;
  TyxoReadDirectory(space, 1, 1 << 20, dir);
  std::vector<char> buf(1 << 20);
  for (int i = 0; i < static_cast<int>(dir.size()); ++i) {
    const int n = TyxoGetFieldAt(space, i + 1, buf.data(), static_cast<int>(buf.size()) - 1);
    out.emplace_back(dir[static_cast<std::size_t>(i)].tag, std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0)));
  }
  return out;
}

inline void SetFields(int space, const Fields& fields) {
  TyxoUpdateFields(space, 0, "d*");
  for (const auto& [tag, text] : fields) ASSERT_EQ(TyxoAddField(space, 0, tag, text), 0);
}

struct EngineFixture : ::testing::Test {
  testkit::TempFolder tmp;
  int app = 0;

  void SetUp() override {
    app = TyxoNewApplication();
    ASSERT_GT(app, 0);
    ASSERT_EQ(TyxoSetAppOption(app, 0), 0);
  }
  void TearDown() override { TyxoDeleteApplication(app); }

  std::string Base(const std::string& name = "db") const { return tmp.Path() + "/" + name; }

  // A space on a new, empty database.
  int CreateDb(const std::string& name = "db") {
    const int s = TyxoNewSpace(app);
    EXPECT_GT(s, 0);
    EXPECT_LT(TyxoSetMasterFile(s, Base(name)), 0);  // not there yet
    EXPECT_EQ(TyxoCreateMasterFile(s), 0) << TyxoLastMessage(s);
    return s;
  }
  // A space on an existing database.
  int OpenDb(const std::string& name = "db") {
    const int s = TyxoNewSpace(app);
    EXPECT_EQ(TyxoSetMasterFile(s, Base(name)), 0) << TyxoLastMessage(s);
    return s;
  }
  // Adds a record with these fields under the next MFN; returns the MFN.
  static int Add(int space, const Fields& fields, bool deleted = false) {
    const int mfn = TyxoNewRecord(space, 0);
    EXPECT_GT(mfn, 0);
    SetFields(space, fields);
    if (deleted) TyxoUpdateFields(space, 0, "d.");
    EXPECT_EQ(TyxoWriteRecord(space, 0), 0) << TyxoLastMessage(space);
    return mfn;
  }
  static int NextMfn(int space) {
    TyxoControl c;
    return TyxoReadControl(space, c) < 0 ? -1 : c.nextMfn;
  }
};

}  // namespace enginetest
