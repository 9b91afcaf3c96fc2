#pragma once
// The main frame's search history as the search window reads it: the lookup of a set by its
// number for set references, and the items of the history combo.
#include <optional>
#include <string>
#include <vector>

#include "app/search_set.h"

class CMainFrame;

// The entry with that set number (searched from the newest), or nullopt.
std::optional<CSearchSet> FindSearchSet(CMainFrame& frame, int setNumber);

// "#" + set number + " (" + database name + ") T=" + hits + " :" + query as typed.
std::string HistoryItemText(const CSearchSet& set);

struct HistoryItem {
  std::string text;
  int setNumber = 0;  // 0 for the first item, "<->"
};
// "<->" first, then the entries from the newest, at most maxEntries of them.
inline constexpr int kHistoryComboEntries = 1000;
std::vector<HistoryItem> HistoryComboItems(CMainFrame& frame, int maxEntries = kHistoryComboEntries);
