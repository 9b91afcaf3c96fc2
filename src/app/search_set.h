#pragma once
// One entry of the search history: a search as it ran.
#include <string>

class CSearchSet {
 public:
  virtual ~CSearchSet() = default;

  std::string databaseName;  // the bound editor's database when the search ran
  int hits = 0;
  int setNumber = 0;         // history count + 1 when the entry was added; unique for the run
  std::string queryTyped;
  std::string queryExpanded;  // set references expanded
};
