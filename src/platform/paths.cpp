/*
 * Turns Windows-form paths into host paths and back, and lists folders by wildcard. ResolvePath
 * picks a base from the start of the path (drive, host root, working directory), converts
 * separators and encoding, then hands the result to MatchCase, which repairs letter case against
 * the disk. HostToWindows goes the other way by comparing a host path with the drive folders.
 * Drive mappings are read from the environment on each call, and asking for C: without its
 * variable may create its default folder.
 */
#include "paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "codepage.h"

namespace platform {
namespace {

bool Exists(const std::string& host) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as an existing name and its exact
  // spelling is kept.
  return ::lstat(host.c_str(), &st) == 0;
}

bool IsDir(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& path, mode_t mode) {
  if (path.empty() || IsDir(path)) return true;
  auto slash = path.find_last_of('/');
  // The slash > 0 test stops the recursion at the root: for "/a" the parent would be an empty
  // string.
  if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash), mode)) return false;
  // EEXIST counts as success because another process may make the folder between the IsDir test
  // and this call.
  return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

std::string DefaultDriveC() {
  std::string base;
  // A variable that is set but empty is treated as unset.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.local/share";
  } else {
    base = "/tmp";
  }
  std::string folder = base + "/quorvel/drive_c";
  if (!IsDir(folder)) {
    MakeDirs(base + "/quorvel", 0700);
    ::mkdir(folder.c_str(), 0700);
  }
  return folder;
}

std::string StripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Finds the entry of folder whose name equals component without regard to case.
std::optional<std::string> MatchComponent(const std::string& folder, const std::string& component) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return std::nullopt;
  // Both sides are folded through Windows-1252, since the upper-case rules are defined on that
  // code page and not on UTF-8.
  const std::string want = UpperWin1252(Utf8ToWin1252(component));
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (UpperWin1252(Utf8ToWin1252(name)) == want) {
      // When several entries differ only in case, the first one readdir returns wins; the exact
      // spelling was already tried by MatchCase.
      found = name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// Walks the components of a host path, taking the exact name where it exists and a
// case-insensitive match where it does not.
std::string MatchCase(const std::string& host) {
  if (Exists(host)) return host;
  std::string out;
  size_t i = 0;
  if (!host.empty() && host[0] == '/') {
    out = "/";
    i = 1;
  }
  // Once one component has no match, nothing below it can exist, so the rest is appended as typed.
  // That gives a usable path for a file about to be created.
  bool missing = false;
  while (i <= host.size()) {
    size_t j = host.find('/', i);
    if (j == std::string::npos) j = host.size();
    std::string comp = host.substr(i, j - i);
    if (!comp.empty()) {
      std::string base = out;
      std::string candidate = base.empty() ? comp : (base.back() == '/' ? base + comp : base + "/" + comp);
      if (!missing && comp != "." && comp != ".." && !Exists(candidate)) {
        if (auto m = MatchComponent(base.empty() ? "." : StripTrailingSlash(base), comp)) {
          candidate = base.empty() ? *m : (base.back() == '/' ? base + *m : base + "/" + *m);
        } else {
          missing = true;
        }
      }
      out = candidate;
    }
    i = j + 1;
  }
  // Splitting drops a trailing slash, so it is put back for callers that passed a folder path.
  if (host.size() > 1 && host.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

std::string CurrentDir() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf)) return buf;
  return ".";
}

}  // namespace

std::optional<std::string> DriveFolder(char letter) {
  char up = static_cast<char>(UpperWin1252(static_cast<unsigned char>(letter)));
  if (up < 'A' || up > 'Z') return std::nullopt;
  // The folded letter completes the variable name, so 'd' and 'D' both read QUORVEL_DRIVE_D.
  std::string var = std::string("QUORVEL_DRIVE_") + up;
  if (const char* v = std::getenv(var.c_str()); v && *v) return StripTrailingSlash(v);
  if (up == 'C') return DefaultDriveC();
  if (up == 'Z') return std::string("/");
  return std::nullopt;
}

std::optional<std::string> ResolvePath(std::string_view winPath) {
  std::string w(winPath);
  std::string host;
  if (w.size() >= 2 && w[1] == ':' && ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'))) {
    auto folder = DriveFolder(w[0]);
    if (!folder) return std::nullopt;
    std::string rest = w.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    rest = Win1252ToUtf8(rest);
    // "C:x.txt" is taken from the root of the drive folder, exactly like "C:\x.txt".
    if (rest.empty() || rest[0] != '/') rest = "/" + rest;
    // The root folder is left out of the join, otherwise Z: paths would start with "//".
    host = (*folder == "/") ? rest : *folder + rest;
  } else if (!w.empty() && w[0] == '/') {
    host = w;  // a host path, already UTF-8
  } else if (!w.empty() && w[0] == '\\') {
    std::string drive = WorkingDirectoryWindows().substr(0, 2);
    // The prefix is a letter and a colon, so the second call takes the drive branch and recurses
    // no further.
    return ResolvePath(drive + w);
  } else {
    std::replace(w.begin(), w.end(), '\\', '/');
    host = Win1252ToUtf8(w);
  }
  return MatchCase(host);
}

std::string HostToWindows(std::string_view hostPath) {
  std::string host = StripTrailingSlash(std::string(hostPath));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter == 'Z') break;
    auto folder = DriveFolder(letter);
    if (!folder || *folder == "/") continue;
    // The character after the prefix must be a slash: with a drive on "/data/cat", the path
    // "/data/cat2" is not inside it. If several drives contain the path, the earliest letter wins.
    if (host == *folder || (host.size() > folder->size() && host.compare(0, folder->size(), *folder) == 0 &&
                            host[folder->size()] == '/')) {
      std::string rest = host.substr(folder->size());
      std::replace(rest.begin(), rest.end(), '/', '\\');
      return std::string(1, letter) + ":" + Utf8ToWin1252(rest);
    }
  }
  // The root gives an empty rest and so "Z:" with no trailing separator, while "/srv/db" gives
  // "Z:\srv\db".
  std::string rest = host == "/" ? "" : host;
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return "Z:" + Utf8ToWin1252(rest);
}

std::string WorkingDirectoryWindows() { return HostToWindows(CurrentDir()); }

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative match with backtracking on the last '*'.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  auto eq = [](char a, char b) {
    return UpperWin1252(static_cast<unsigned char>(a)) == UpperWin1252(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || eq(pattern[p], name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Restarts just after the last '*', which now swallows one more character. For "*.mst"
      // against "a.b.mst" the first dot matches but 'b' fails against 'm', so the star grows until
      // it covers "a.b" and the rest fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFolder(std::string_view winFolder, std::string_view pattern) {
  std::vector<std::string> names;
  auto host = ResolvePath(winFolder.empty() ? std::string_view(".") : winFolder);
  if (!host) return names;
  std::string folder = host->empty() ? "." : *host;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string full = StripTrailingSlash(folder) + "/" + name;
    if (IsDir(full)) continue;
    bool lossless = true;
    std::string win = Utf8ToWin1252(name, &lossless);
    // A name that Windows-1252 cannot hold is left out, because its converted form would not lead
    // back to the file.
    if (!lossless) continue;
    if (WildcardMatch(pattern, win)) names.push_back(win);
  }
  ::closedir(d);
  // The order is by byte value, so "Z" sorts before "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
