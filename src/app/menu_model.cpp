/*
 * Turns the records of a menu database into the model of a menu bar. BuildMenuModel walks the
 * records, each offering at most one popup, and AppendMenuEntry files a field once
 * ParseMenuCaption has split its text into a caption and a bracketed code. Field 0 is the popup's
 * title, the later ones its items. popupOfIndex links a popup index to a place in popups, since
 * some records open none.
 */
#include "app/menu_model.h"

#include "app/menu_code_table.h"
#include "app/settings_text.h"
#include "ui/command_ids.h"

namespace {

// The decimal value of a code as far as it goes ("12x" is 12, "abc" and "" are 0).
int CodeValue(const std::string& code) { return SettingsNumber(code); }

// Stops at the first empty slot. A path a&b.mst in slot 0 gets the caption "&1 a&&b.mst", while
// recentPath keeps it unchanged for RecentPath.
void AppendRecentItems(MenuBarModel& bar, int popupIndex, const std::array<std::string, 5>& recent) {
  auto it = bar.popupOfIndex.find(popupIndex);
  if (it == bar.popupOfIndex.end() || recent[0].empty()) return;
  auto& items = bar.popups[it->second].items;
  items.push_back({"", 0, true, ""});
  for (std::size_t slot = 0; slot < recent.size() && !recent[slot].empty(); ++slot) {
    std::string shown;  // "&" of the path shows as itself
    for (char c : recent[slot]) shown += c == '&' ? std::string("&&") : std::string(1, c);
    items.push_back({"&" + std::to_string(slot + 1) + " " + shown, ui::cmd::kRecent[slot], false, recent[slot]});
  }
}

}  // namespace

std::string MenuBarModel::RecentPath(int commandId) const {
  for (const auto& popup : popups)
    for (const auto& item : popup.items)
      if (item.commandId == commandId && !item.recentPath.empty()) return item.recentPath;
  return "";
}

std::optional<int> DynamicMenuIds::Next() {
  while (next_ < kLimit && ui::cmd::IsCommandId(next_)) ++next_;
  if (next_ >= kLimit) return std::nullopt;
  return next_++;
}

std::string TextBeforeBracket(const std::string& text) {
  std::size_t open = text.find('[');
  return open == std::string::npos ? "" : text.substr(0, open);
}

ParsedCaption ParseMenuCaption(int itemIndex, const std::string& text, DynamicMenuIds& ids) {
  ParsedCaption parsed;
  std::size_t open = text.find('[');
  if (open == std::string::npos) return parsed;
  parsed.caption = text.substr(0, open);
  std::size_t close = text.find(']', open + 1);
  // A missing ] makes the rest of the text the code.
  std::string code = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (code == "-") {
    parsed.separator = true;
    return parsed;
  }
  if (itemIndex == 0) return parsed;
  int value = CodeValue(code);
  // "Open[10101]" gives kFileOpen. A non-zero code missing from the table keeps its caption with
  // command id 0. A code without a number takes a dynamic id, and when none is left the cleared
  // caption makes AppendMenuEntry drop the item.
  if (value != 0) {
    parsed.commandId = LookupMenuCode(value);
  } else if (auto id = ids.Next()) {
    parsed.commandId = *id;
  } else {
    parsed.caption.clear();
  }
  return parsed;
}

void AppendMenuEntry(MenuBarModel& bar, int popupIndex, int itemIndex, const std::string& text, DynamicMenuIds& ids) {
  if (popupIndex == 0) return;
  ParsedCaption parsed = ParseMenuCaption(itemIndex, text, ids);
  if (itemIndex == 0) {
    // A title that is a separator or has no caption opens no popup.
    if (parsed.separator || parsed.caption.empty()) return;
    bar.popupOfIndex[popupIndex] = bar.popups.size();
    bar.popups.push_back({parsed.caption, {}});
    return;
  }
  if (parsed.caption.empty() && !parsed.separator) return;
  auto it = bar.popupOfIndex.find(popupIndex);
  if (it == bar.popupOfIndex.end()) return;  // its popup was never opened
  bar.popups[it->second].items.push_back({parsed.caption, parsed.commandId, parsed.separator, ""});
}

MenuBarModel BuildMenuModel(const std::vector<PositionalRecord>& records, const std::array<std::string, 5>& recent,
                            std::string* profileName) {
  MenuBarModel bar;
  DynamicMenuIds ids;
  int popupIndex = -1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PositionalRecord& record = records[i];
    if (record.Deleted()) continue;
    // Counts only records that are not deleted. Index 0 opens no popup, so the first such record
    // gives no menu.
    ++popupIndex;
    for (std::size_t j = 0; j < record.fields.size(); ++j) {
      if (i == 0 && j == 0 && profileName) *profileName = TextBeforeBracket(record.fields[j]);
      AppendMenuEntry(bar, popupIndex, static_cast<int>(j), record.fields[j], ids);
    }
    // Tests the record's position, not popupIndex: the recent files go to the second record's
    // popup, and nowhere when that record is deleted.
    if (i == 1) AppendRecentItems(bar, popupIndex, recent);
  }
  return bar;
}
