#pragma once
// The message databases ("ms" + language + "21.mst") and menu-profile databases ("mn" + language
// + profile + ".mst") of a folder, listed for the language and profile choosers.
#include <string>
#include <string_view>

struct DbFileEntry {
  std::string name;  // the first field of MFN 1
  std::string file;  // file name without folder
};

// A profile database is listed under its title: the text before the first "[" (empty without one).
std::string ProfileDisplayName(std::string_view title);
