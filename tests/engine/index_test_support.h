#pragma once
// A fixture for the inverted-file tests: a temporary folder with database base path B, an
// in-memory record source, and spaces opened on B.ix with B.fst and B.stw.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/char_tables.h"
#include "engine/index/space_index.h"
#include "index_fixtures.h"
#include "testkit.h"

namespace indextest {

using tyxo::Field;
using tyxo::ix::SpaceIndex;

class IndexTest : public ::testing::Test {
 public:
  void TearDown() override { tyxo::SetCharTables(std::make_shared<const tyxo::CharTables>(tyxo::DefaultCharTables())); }

  std::string Base() const { return tmp.Path() + "/db"; }
  void WriteFst(const std::string& text) { tmp.Write("db.fst", text); }
  void WriteStopWords(const std::string& text) { tmp.Write("db.stw", text); }

  // A new space on B, with the inverted file created when it is absent. Its formats are kept in
  // `formats` unless `keep` is null (spaces made on other threads).
  std::unique_ptr<SpaceIndex> NewSpace(SelectorFormats** keep) {
    auto s = std::make_unique<SpaceIndex>(SelectorCompiler(keep));
    EXPECT_EQ(s->SetFst(Base() + ".fst"), 0) << s->LastError();
    EXPECT_EQ(s->SetIndexAux(Base() + ".stw"), 0);
    int rc = s->SetInvertedFile(Base() + ".ix");
    if (rc == tyxo::ix::kAbsent) rc = s->CreateInvertedFile();
    EXPECT_EQ(rc, 0) << s->LastError();
    return s;
  }
  std::unique_ptr<SpaceIndex> NewSpace() { return NewSpace(&formats); }
  SpaceIndex& Space() {
    if (!space) space = NewSpace();
    return *space;
  }

  void IndexAll() {
    for (int mfn = 1; mfn < source.NextMfn(); ++mfn) ASSERT_EQ(Space().IndexRecord(source, mfn), 0) << Space().LastError();
  }
  std::vector<int> Find(const std::string& expression) {
    Space().Search(expression, source.NextMfn());
    return std::vector<int>(Space().Hits().begin(), Space().Hits().end());
  }
  // The whole dictionary with postings counts, walked with a space of its own.
  std::vector<std::pair<std::string, int>> Dictionary() {
    auto s = std::make_unique<SpaceIndex>(SelectorCompiler());
    EXPECT_EQ(s->SetInvertedFile(Base() + ".ix"), 0);
    std::vector<std::pair<std::string, int>> out;
    for (int n = s->SeekTerm(""); n >= 0; n = s->NextTerm()) out.emplace_back(s->CurrentTerm(), n);
    return out;
  }

  testkit::TempFolder tmp;
  MemoryRecordSource source;
  SelectorFormats* formats = nullptr;  // the formats the last space compiled
  std::unique_ptr<SpaceIndex> space;
};

}  // namespace indextest
