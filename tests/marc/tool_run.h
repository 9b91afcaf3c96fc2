#pragma once
// Runs another program through the shell in a test's temporary folder and keeps its exit status
// and output.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "testkit.h"

namespace toolrun {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline ToolRun RunTool(const testkit::TempFolder& tmp, const std::string& command) {
  const std::string out = tmp.Path() + "/tool.out", err = tmp.Path() + "/tool.err";
  ToolRun run;
  const int rc = std::system(("cd '" + tmp.Path() + "' && " + command + " >'" + out + "' 2>'" + err + "'").c_str());
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.out = tmp.Read("tool.out");
  run.err = tmp.Read("tool.err");
  return run;
}

}  // namespace toolrun
