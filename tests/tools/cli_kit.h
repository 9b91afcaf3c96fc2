#pragma once
// Runs the built tyxo program ($QUORVEL_BINARY_DIR/tools/tyxo/tyxo) and collects what it prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "testkit.h"

namespace clitest {

struct Run {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// $QUORVEL_BINARY_DIR/tools/tyxo/tyxo; without the variable, found from this test program's
// place in the build folder (<build>/tests/tools/test_tools).
inline std::string TyxoProgram() {
  if (const char* dir = std::getenv("QUORVEL_BINARY_DIR"); dir && *dir) return std::string(dir) + "/tools/tyxo/tyxo";
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string build = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  for (int up = 0; up < 3 && !build.empty(); ++up) build.resize(build.find_last_of('/') == std::string::npos ? 0 : build.find_last_of('/'));
  return build + "/tools/tyxo/tyxo";
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs tyxo with the arguments; its output goes through files in `scratch` (a folder). inChild,
// when given, runs in the child before the program starts; false ends the child with 126.
inline Run Tyxo(const std::vector<std::string>& args, const std::string& scratch,
                const std::function<bool()>& inChild = {}) {
  const std::string outPath = scratch + "/tyxo.out", errPath = scratch + "/tyxo.err";
  const std::string program = TyxoProgram();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    if (inChild && !inChild()) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Run r;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  return r;
}

// A fresh empty database "db" in a temporary folder, the tool run with its output in work/.
struct DatabaseTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string db;
  void SetUp() override {
    db = tmp.Path() + "/db";
    ASSERT_EQ(Run({"create", db}).status, 0);
  }
  clitest::Run Run(const std::vector<std::string>& args) { return Tyxo(args, tmp.Path() + "/work"); }
  std::string File(const std::string& name, const std::string& bytes) { return tmp.Write("work/" + name, bytes); }
};

}  // namespace clitest
