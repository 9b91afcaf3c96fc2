// Replays the fuzz target's corpus through the reader in every test run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/reader_invariants.h"
#include "marc/iso2709_reader.h"
#include "marc_fixtures.h"

TEST(MarcFuzzCorpus, EveryInputKeepsTheTaggedForm) {
  const char* source = std::getenv("QUORVEL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path corpus = std::filesystem::path(source) / "tests/marc/fuzz/corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    marcfix::ExactBuffer exact(bytes);
    const std::string out = Iso2709ToFieldText(exact.View(), "3000");
    EXPECT_EQ(marcfuzz::CheckReaderOutput(bytes, out), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GE(files, 20);
}
