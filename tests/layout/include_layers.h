#pragma once
// The layer order of the source tree's folders, and a scan of the includes that cross folders.
//
// Libraries, first to last: platform <- engine <- db <- ui <- app <- editor <- (search, marc,
// defs) <- z3950. A library folder of src/ may include its own headers and those of the libraries
// before it; search, marc and defs stand side by side and do not include each other. src/main
// may include every library; tools/tyxo includes platform, engine and db only. A folder of src/
// or tools/ that is not named here has no place in the order, so every include it makes is
// reported until it is given one.
#include <optional>
#include <string>
#include <vector>

namespace layout {

// Why code of `from` ("src/<folder>" or "tools/<folder>") may not include the headers of the
// folder `to` of src/; nullopt when it may.
std::optional<std::string> IncludeProblem(const std::string& from, const std::string& to);

struct IncludeReport {
  int checked = 0;                    // includes that name a folder of src/
  std::vector<std::string> problems;  // "<file>:<line>: #include "<path>": <why>", by file and line
};

// Reads every source file (.h, .hpp, .cpp, .cc, .inc) below root/src and root/tools and checks
// each line #include "<folder>/..." whose folder is a library or another folder of root/src.
IncludeReport CheckIncludes(const std::string& root);

}  // namespace layout
