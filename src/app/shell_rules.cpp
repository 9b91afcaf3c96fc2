/*
 * Holds string and list rules that depend on their arguments alone, with no shared state.
 */
#include "app/shell_rules.h"

std::string MakeWindowTitle(const std::string& databaseName, const std::string& profileName,
                            const std::string& language) {
  std::string title = databaseName;
  if (!databaseName.empty()) title += " - ";
  return title + "QUORVEL [" + profileName + " : " + language + "]";
}

bool AddRecentPath(std::array<std::string, 5>& slots, const std::string& path) {
  for (const auto& slot : slots)
    if (slot == path) return false;
  for (auto& slot : slots) {
    if (slot.empty()) {
      slot = path;
      return true;
    }
  }
  // All slots are full here, so slot 0 goes: a b c d e plus f becomes b c d e f.
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) slots[i] = slots[i + 1];
  slots.back() = path;
  return true;
}

// The parts are joined as given, so the folder must end with its separator: "C:\m\" and "en" give
// "C:\m\msen21.mst".
std::string MessageDatabasePath(const std::string& msgFolder, const std::string& language) {
  return msgFolder + "ms" + language + "21.mst";
}

std::string MenuDatabasePath(const std::string& menuFolder, const std::string& language, const std::string& profile) {
  return menuFolder + "mn" + language + profile + ".mst";
}
