// Replays the fuzz target's corpus through the reader in every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/reader_invariants.h"
#include "marc/iso2709_reader.h"
#include "marc_fixtures.h"

TEST(MarcFuzzCorpus, EveryInputKeepsTheTaggedForm) {
  const std::filesystem::path corpus = QUORVEL_MARC_FUZZ_CORPUS;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader gets a heap copy of exactly the file's size, so a sanitizer build reports a read
    // past the end.
    marcfix::ExactBuffer exact(bytes);
    const std::string out = Iso2709ToFieldText(exact.View(), "3000");
    EXPECT_EQ(marcfuzz::CheckReaderOutput(bytes, out), "") << entry.path().filename();
    ++files;
  }
  // An empty folder would pass the loop without checking anything; the minimum count makes that
  // fail.
  EXPECT_GE(files, 20);
}
