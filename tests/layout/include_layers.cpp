/*
 * Finds the quoted includes of a source tree that name a folder, and tells which of them go
 * against the layer order. CheckIncludes lists the files, picks the includes out line by line and
 * hands the including folder and the named one to IncludeProblem, which decides from one fixed
 * table of ranks. IncludeProblem reads no files, so the rule can be tested apart from the scan.
 * Files are sorted and read from top to bottom, so the same tree gives the same report.
 */
#include "include_layers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace layout {
namespace {

// The place of each library in the order; libraries of one place do not use each other.
const std::map<std::string, int>& Ranks() {
  // A library may include those with a lower number. A folder missing here is refused, not let
  // through, so a new library needs an entry; src/main and tools/tyxo have their own rules in
  // IncludeProblem.
  static const std::map<std::string, int> ranks = {
      {"platform", 0}, {"engine", 1}, {"db", 2},   {"ui", 3},   {"app", 4},
      {"editor", 5},   {"search", 6}, {"marc", 6}, {"defs", 6}, {"z3950", 7}};
  return ranks;
}

std::optional<int> Rank(const std::string& folder) {
  const auto it = Ranks().find(folder);
  if (it == Ranks().end()) return std::nullopt;
  return it->second;
}

bool IsSourceFile(const fs::path& path) {
  static const std::vector<std::string> kinds = {".h", ".hpp", ".cpp", ".cc", ".inc"};
  return std::find(kinds.begin(), kinds.end(), path.extension().string()) != kinds.end();
}

// Every source file below root/src and root/tools, as paths relative to root, sorted.
std::vector<std::string> SourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* top : {"src", "tools"}) {
    // The iterator would throw on a folder that does not exist; a tree without src or tools is
    // simply scanned for the other.
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top))
      if (entry.is_regular_file() && IsSourceFile(entry.path()))
        files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  // The order in which a directory is listed is unspecified, so the sort is what makes the report
  // repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// The folder a file belongs to: its first two path components ("src/engine" for
// src/engine/format/run.cpp), or the top folder alone for a file directly in it.
std::string OwnerFolder(const std::string& file) {
  // For "tools/gen.cpp" the second search finds nothing and the result is "tools".
  const std::size_t first = file.find('/');
  const std::size_t second = file.find('/', first + 1);
  return second == std::string::npos ? file.substr(0, first) : file.substr(0, second);
}

}  // namespace

std::optional<std::string> IncludeProblem(const std::string& from, const std::string& to) {
  // The target is looked up before the exceptions below, so even src/main is refused a folder
  // without a rank.
  const std::optional<int> target = Rank(to);
  if (!target) return to + " is no library of the layer order";
  if (from == "src/main") return std::nullopt;
  if (from == "tools/tyxo") {
    if (*target <= *Rank("db")) return std::nullopt;
    return "tools/tyxo uses platform, engine and db only";
  }
  const std::string prefix = "src/";
  // rfind with position 0 matches only at the start, so this asks whether `from` begins with
  // "src/". Other folders of tools end up without a rank.
  const std::optional<int> own =
      from.rfind(prefix, 0) == 0 ? Rank(from.substr(prefix.size())) : std::nullopt;
  if (!own) return from + " has no place in the layer order";
  // The folder itself must be let through before ranks are compared for equality: marc may include
  // marc, but marc and search, both 6, may not include each other.
  if (from.substr(prefix.size()) == to || *target < *own) return std::nullopt;
  if (*target == *own) return from.substr(prefix.size()) + " and " + to + " do not use each other";
  return from.substr(prefix.size()) + " comes before " + to + " in the layer order";
}

IncludeReport CheckIncludes(const std::string& rootText) {
  const fs::path root(rootText);
  std::vector<std::string> srcFolders;
  if (fs::is_directory(root / "src"))
    for (const auto& entry : fs::directory_iterator(root / "src"))
      if (entry.is_directory()) srcFolders.push_back(entry.path().filename().string());

  // Only white space may stand before the #, so an include behind // does not match. The name
  // needs a slash, so "database.h" is passed over as a header of the same folder.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  IncludeReport report;
  for (const std::string& file : SourceFiles(root)) {
    std::ifstream in(root / file, std::ios::binary);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1].str();
      // A folder of src without a rank counts too, so that including it is reported; "yaz/zoom.h"
      // is neither and is left out of the count.
      const bool layered = Rank(to) || std::find(srcFolders.begin(), srcFolders.end(), to) != srcFolders.end();
      if (!layered) continue;
      ++report.checked;
      if (const auto why = IncludeProblem(OwnerFolder(file), to)) {
        // Binary reading keeps the carriage return of a CRLF line, which must not end up inside
        // the message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        report.problems.push_back(file + ":" + std::to_string(lineNumber) + ": " +
                                  line.substr(line.find('#')) + ": " + *why);
      }
    }
  }
  return report;
}

}  // namespace layout
