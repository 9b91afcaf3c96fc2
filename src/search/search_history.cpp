/*
 * Walks the main frame's search sets with its rewind-and-next calls, either to find one by number
 * or to label them for the combo. Each walk rewinds first and is bounded by the set count.
 */
#include "search/search_history.h"

#include <algorithm>

#include "app/main_frame.h"

std::optional<CSearchSet> FindSearchSet(CMainFrame& frame, int setNumber) {
  frame.RewindSearchSets();
  for (int i = 0; i < frame.GetSearchSetCount(); ++i) {
    CSearchSet set = frame.GetNextSearchSet();
    if (set.setNumber == setNumber) return set;
  }
  return std::nullopt;
}

std::string HistoryItemText(const CSearchSet& set) {
  return "#" + std::to_string(set.setNumber) + " (" + set.databaseName + ") T=" + std::to_string(set.hits) + " :" +
         set.queryTyped;
}

std::vector<HistoryItem> HistoryComboItems(CMainFrame& frame, int maxEntries) {
  std::vector<HistoryItem> items{{"<->", 0}};
  frame.RewindSearchSets();
  // A short history ends the list early: 3 sets with maxEntries 1000 give 4 items, "<->" included.
  const int count = std::min(frame.GetSearchSetCount(), maxEntries);
  for (int i = 0; i < count; ++i) {
    CSearchSet set = frame.GetNextSearchSet();
    items.push_back({HistoryItemText(set), set.setNumber});
  }
  return items;
}
