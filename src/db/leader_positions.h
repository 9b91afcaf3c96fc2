#pragma once
// The code lists of the leader positions shown in combo boxes (05, 06, 07, 17, 18): the field
// definitions whose tag lies from the LDR= base to base + 18 give, in their first 100
// occurrence, the code-table database, its key and the description field.
#include <string>
#include <vector>

#include "engine/record.h"

inline constexpr int kMaxLeaderPositionDefs = 10;  // the record editor's list holds 10

struct LeaderPositionDef {
  std::string table;       // 100^x
  std::string key;         // 100^k
  char descField = ' ';    // second character of 100^f; a blank when ^f is shorter
};

// Whether a definition record's tag lies from base to base + 18.
bool InLeaderPositionRange(const tyxo::Record& record, int base);
// The entry a definition record gives (database text in, Windows text out).
LeaderPositionDef MakeLeaderPositionDef(const tyxo::Record& record);
