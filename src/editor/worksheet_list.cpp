/*
 * Builds the worksheet list in display order and finds positions in it; both lookups expect a list
 * made by Items and start at 1, so the entry for no worksheet cannot match by its text.
 */
#include "worksheet_list.h"

#include <algorithm>

#include "platform/codepage.h"

namespace worksheet_list {

std::vector<std::string> Items(const std::vector<std::string>& names, const std::string& noWorksheet) {
  std::vector<std::string> sorted = names;
  // Stable, so names that differ in case alone keep the order they came in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return platform::UpperWin1252(a) < platform::UpperWin1252(b);
  });
  std::vector<std::string> items;
  items.reserve(sorted.size() + 1);
  items.push_back(noWorksheet);
  items.insert(items.end(), sorted.begin(), sorted.end());
  return items;
}

int WkstPosition(const std::vector<std::string>& items, const std::string& wkst) {
  int found = 0;
  for (size_t i = 1; i < items.size(); ++i) {
    if (platform::UpperWin1252(items[i]) == wkst) found = static_cast<int>(i);
  }
  return found;
}

int ChosenPosition(const std::vector<std::string>& items, const std::string& name) {
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace worksheet_list
