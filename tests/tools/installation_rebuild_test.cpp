// Building the installation folder again keeps what a user changed there: quorvel.cip is
// written only when missing, and the databases, the control-number counter, the settings files
// and the change log change only with their sources, not because the tool was rebuilt or the
// project configured again. The installation data of data/ is built in a scratch project whose
// tool is a copy of the built one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_kit.h"
#include "testkit.h"

namespace fs = std::filesystem;

namespace {

struct InstallationRebuild : ::testing::Test {
  testkit::TempFolder tmp;
  std::string project, build, install;

  void SetUp() override {
    const char* source = std::getenv("QUORVEL_SOURCE_DIR");
    if (!source || !fs::exists(clitest::TyxoProgram())) GTEST_SKIP() << "no built tyxo or source folder";
    project = tmp.Path() + "/project";
    build = project + "/build";
    install = build + "/install";
    fs::create_directories(project + "/bin");
    fs::copy_file(clitest::TyxoProgram(), project + "/bin/tyxo");
    tmp.Write("project/bin/quorvel", "#!/bin/sh\n");
    fs::permissions(project + "/bin/quorvel", fs::perms::owner_all);
    tmp.Write("project/CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\nproject(installation NONE)\n"
              "add_executable(tyxo IMPORTED)\n"
              "set_target_properties(tyxo PROPERTIES IMPORTED_LOCATION " + project + "/bin/tyxo)\n"
              "add_executable(quorvel IMPORTED)\n"
              "set_target_properties(quorvel PROPERTIES IMPORTED_LOCATION " + project + "/bin/quorvel)\n"
              "add_subdirectory(" + std::string(source) + "/data data)\n");
  }

  int Shell(const std::string& command) {
    return std::system((command + " >" + tmp.Path() + "/cmake.log 2>&1").c_str());
  }
  void Configure() {
    ASSERT_EQ(Shell(std::string(QUORVEL_CMAKE_COMMAND) + " -S " + project + " -B " + build + " -G Ninja -DCMAKE_MAKE_PROGRAM=" +
                    QUORVEL_MAKE_PROGRAM),
              0)
        << tmp.Read("cmake.log");
  }
  void Build() {
    ASSERT_EQ(Shell(std::string(QUORVEL_CMAKE_COMMAND) + " --build " + build), 0) << tmp.Read("cmake.log");
  }
  std::string Installed(const std::string& relative) const { return clitest::Slurp(install + "/" + relative); }
  void Change(const std::string& relative, const std::string& bytes) const {
    std::ofstream(install + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The tool as if it had been rebuilt: newer than everything made with it.
  void RebuildTool() const {
    fs::last_write_time(project + "/bin/tyxo", fs::file_time_type::clock::now() + std::chrono::hours(1));
  }
};

}  // namespace

TEST_F(InstallationRebuild, BuildingAgainKeepsWhatTheUserChanged) {
  Configure();
  Build();
  ASSERT_TRUE(fs::exists(install + "/demo/demo.mst"));
  const std::string cip = Installed("quorvel.cip");
  ASSERT_NE(cip.find("LANG=en\r\n"), std::string::npos);

  // The user's installation: a language and a recent database written by the program, a record
  // added to the demo catalogue, a control number taken, a change log, a profile edited.
  const std::string userCip = cip + "1001=Z:\\elsewhere\\books.par\r\n";
  Change("quorvel.cip", userCip);
  const auto added = clitest::Tyxo({"load", install + "/demo/demo", tmp.Write("added.txt", "245 10^aAdded by hand\n")},
                                   tmp.Path());
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string demoMst = Installed("demo/demo.mst"), demoXrf = Installed("demo/demo.xrf");
  Change("demo/quorvel/autonum.txt", "QRV000099");
  Change("log.txt", "[HOST];[demo];[Opened];[1];20260101 120000\r\n");
  const std::string userPar = Installed("par/demo.par") + "LDR=1000\r\n";
  Change("par/demo.par", userPar);
  const std::string userCard = "'my own card'\r\n";
  Change("demo/quorvel/card.pft", userCard);

  RebuildTool();
  Configure();
  Build();
  EXPECT_EQ(Installed("quorvel.cip"), userCip);
  EXPECT_EQ(Installed("demo/demo.mst"), demoMst) << "the demo catalogue was made again";
  EXPECT_EQ(Installed("demo/demo.xrf"), demoXrf);
  EXPECT_EQ(Installed("demo/quorvel/autonum.txt"), "QRV000099");
  EXPECT_EQ(Installed("log.txt"), "[HOST];[demo];[Opened];[1];20260101 120000\r\n");
  EXPECT_EQ(Installed("par/demo.par"), userPar);
  EXPECT_EQ(Installed("demo/quorvel/card.pft"), userCard);

  // What is missing is made again.
  fs::remove(install + "/quorvel.cip");
  fs::remove(install + "/demo/quorvel/fmt21.mst");
  Build();
  EXPECT_EQ(Installed("quorvel.cip"), cip);
  EXPECT_TRUE(fs::exists(install + "/demo/quorvel/fmt21.mst"));
  EXPECT_EQ(Installed("demo/demo.mst"), demoMst);
}
