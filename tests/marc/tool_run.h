#pragma once
// Runs another program through the shell in a test's temporary folder and keeps its exit status
// and output; compares yaz-marcdump's line dumps of one set of records read from ISO 2709 and from
// MARCXML.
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

// Each record's line dump starts with its leader and ends with an empty line. The record
// length (bytes of Windows-1252 or of UTF-8) and position 9 (the character coding) differ
// between the two forms.
inline std::string MaskLeaderLengthAndCoding(std::string dump) {
  bool leaderLine = true;
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    if (leaderLine && end - at > 9) {
      dump.replace(at, 5, "?????");
      dump[at + 9] = '?';
    }
    leaderLine = end == at;
    at = end + 1;
  }
  return dump;
}

}  // namespace toolrun
