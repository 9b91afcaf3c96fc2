#pragma once
// Internal to src/app: the menu bar as plain data, built from the records of a menu database.
//
// Record 1, position 1 names the menu profile (the text before its first "["). Every later record
// that is not deleted is one popup: position 1 its title, the next positions its items, each a
// caption followed by its menu code in brackets ("&Open[10101]"); "[-]" is a separator. The
// recent databases follow the items of record 2.
//
// Items whose code is 0, empty or not a number get dynamic ids: from 32807 upwards, leaving out
// every id a command of the program uses, below 32901; later ones are left out of the menu. No
// command handles a dynamic id, so such items show disabled and never run anything. A numeric
// code missing from the menu code table gives the id 0, which no command handles either.
//
// A popup whose title has no "[" (or an empty caption) adds no popup, and its items are dropped.
// Recent-database items keep their path themselves, so any path opens, "[" and "]" included.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct MenuItem {
  std::string caption;  // with its "&" mnemonic
  int commandId = 0;
  bool separator = false;
  std::string recentPath;  // a recent-database item: the .par path it opens
};

struct MenuPopup {
  std::string caption;
  std::vector<MenuItem> items;
};

struct MenuBarModel {
  std::vector<MenuPopup> popups;
  // Popup index of a record (the count of non-deleted records before it) -> position in popups.
  std::map<int, std::size_t> popupOfIndex;

  // The recent path a command opens ("" when the bar has no such item).
  std::string RecentPath(int commandId) const;
};

class DynamicMenuIds {
 public:
  static constexpr int kFirst = 32807;
  static constexpr int kLimit = 32901;
  // The next id no command uses, or nullopt from kLimit on.
  std::optional<int> Next();
  void Reset() { next_ = kFirst; }

 private:
  int next_ = kFirst;
};

struct ParsedCaption {
  std::string caption;
  int commandId = 0;
  bool separator = false;
};

// Caption and code of an item text (item index 0 is a popup title, which takes no id).
ParsedCaption ParseMenuCaption(int itemIndex, const std::string& text, DynamicMenuIds& ids);

// Adds an item to the bar: popup index 0 (record 1) adds nothing; item index 0 opens a popup.
void AppendMenuEntry(MenuBarModel& bar, int popupIndex, int itemIndex, const std::string& text, DynamicMenuIds& ids);

// A record read by directory position.
struct PositionalRecord {
  int status = 0;  // the engine's read status; -603 = deleted
  std::vector<std::string> fields;
  bool Deleted() const { return status == -603; }
};

// The whole bar of a menu database's records (MFN 1 first). profileName, when record 1 can be
// read, gets its display name.
MenuBarModel BuildMenuModel(const std::vector<PositionalRecord>& records, const std::array<std::string, 5>& recent,
                            std::string* profileName);

// The text before the first "[" ("" when there is none).
std::string TextBeforeBracket(const std::string& text);
