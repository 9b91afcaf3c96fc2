#pragma once
// What the leader panel shows for the working record of a session, without widgets: for each of
// the positions 05, 06, 07, 17 and 18 (fields LDR= + position) the entries of its code list and
// the entry that matches the stored value.
//
// A position's code list: the key (^k) of the first definition of the field LDR= + position
// names a leader-position definition (the first with that key, LoadLeaderPositionDefs), whose
// table is the key of a linked database; that database + ".MST" is searched for the key
// (SearchCodeList), every entry it gives taken. A position without a definition, key,
// leader-position definition or linked database has no entries. The stored value, in lower
// case, selects the entry whose first character it is; a stored value of more than one
// character selects none.
#include <array>
#include <string>
#include <vector>

class CRecordSession;

namespace leader_panel {

inline constexpr int kPositions[5] = {5, 6, 7, 17, 18};

struct Position {
  std::vector<std::string> entries;  // in the order the code-list search gave them
  std::string selected;              // the entry to select; "" for none
  std::string label;                 // the label cell's text: the value matched, or ""
};

struct Contents {
  bool enabled = false;  // false without leader fields (LDR=9999) or for a read-only record
  std::array<Position, 5> positions;
};

Contents Build(CRecordSession& session);

}  // namespace leader_panel
