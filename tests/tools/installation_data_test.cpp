// The indexed databases of the built installation folder answer the searches the program relies
// on: the demo catalogue by title word, name, ISBN and control number, the code tables by the
// bare key of a list, the stored formats by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_kit.h"
#include "testkit.h"

namespace {

struct InstallationData : ::testing::Test {
  testkit::TempFolder tmp;
  std::string install;
  void SetUp() override {
    const char* build = std::getenv("QUORVEL_BINARY_DIR");
    install = std::string(build ? build : "") + "/install";
    if (!build || !std::filesystem::exists(install + "/demo/demo.ix"))
      GTEST_SKIP() << "the installation folder is not built (QUORVEL_BUILD_INSTALL=OFF)";
  }
  std::string Search(const std::string& db, const std::string& expression) {
    const auto r = clitest::Tyxo({"search", install + "/" + db, expression}, tmp.Path() + "/work");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  // How many records of a source hold this line.
  static int SourceLines(const std::string& source, const std::string& line) {
    std::ifstream in(std::string(std::getenv("QUORVEL_SOURCE_DIR")) + "/data/" + source);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
  }
};

TEST_F(InstallationData, TheDemoCatalogueIsFoundByItsIndexedFields) {
  const struct {
    std::string expression, out;
  } cases[] = {
      {"buganvillas", "1 hit\n1\n"},                       // title word
      {"MÁRQUEZ RIBERA, ELENA$", "1 hit\n1\n"},            // personal name (UTF-8 here)
      {"families * andalucía", "1 hit\n1\n"},              // subject heading and note word
      {"9780000000019", "1 hit\n1\n"},                     // ISBN
      {"QRV000002", "1 hit\n2\n"},                         // control number
      {"jardin * hiver ^ 1999", "0 hits\n"},               // year of 008 excludes it
  };
  for (const auto& c : cases) EXPECT_EQ(Search("demo/demo", c.expression), c.out) << c.expression;
}

TEST_F(InstallationData, CodeListsAnswerTheirBareKeyAndStoredFormatsTheirName) {
  for (const std::string key : {"LDR06", "DATETYPE", "COUNTRY", "LANG"}) {
    const int expected = SourceLines("codes/codes.txt", "1 " + key);
    ASSERT_GT(expected, 0) << key;
    const std::string out = Search("codes/codes", key);
    EXPECT_EQ(out.substr(0, out.find('\n')), std::to_string(expected) + " hits") << key;
  }
  EXPECT_EQ(Search("demo/quorvel/pft21", "BOOKCHECK"), "1 hit\n1\n");
}

}  // namespace
