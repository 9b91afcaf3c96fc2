#pragma once
// The message databases ("MS*21.MST") and menu-profile databases ("MN" + language + "*.MST") of a
// folder, for the language and profile choosers. Each is listed under the first field of its
// MFN 1 (a profile under the text before that field's first "[", empty without one), in the
// order the folder lists them. A database whose MFN 1 cannot be read is reported with message
// table entry 100 and left out; one whose first field cannot be read is reported the same way
// and listed with an empty name.
//
// This listing stands in for the definition loaders' own until they provide it.
#include <string>
#include <vector>

struct DbFileEntry {
  std::string name;  // display name
  std::string file;  // file name without folder
};

int ListMessageDatabases(std::vector<DbFileEntry>& out, const std::string& folder);
int ListProfileDatabases(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& language);
