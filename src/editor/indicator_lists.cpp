/*
 * Builds the items, the enabled state and the preselection of the two indicator lists from a field
 * definition. ForField takes the first two characters of the content as the current indicators and
 * passes each with its defined values to ListOf; Enabled applies the same enable rule without any
 * content.
 */
#include "editor/indicator_lists.h"

#include "db/field_dictionary.h"

namespace indicator_lists {

namespace {

using Values = std::array<IndicatorValue, kMaxIndicatorValues>;

bool EnabledFor(const Values& values, int count) {
  return count > 0 && !values[0].value.empty() && values[0].value != "?";
}

List ListOf(const Values& values, int count, const std::string& current,
            const std::string& blankItem, const std::string& blankStart) {
  List list;
  const int n = count < kMaxIndicatorValues ? count : kMaxIndicatorValues;
  list.enabled = EnabledFor(values, n);
  bool blankDefined = false;
  for (int i = 0; i < n; ++i) {
    const IndicatorValue& v = values[static_cast<size_t>(i)];
    if (v.value.empty() || v.value[0] == '?') continue;
    if (v.value[0] == '#') blankDefined = true;
    list.items.push_back(v.value + " - " + v.text);
    // With values "0" and "1" and current "1", the item starting "1 - " is selected. If several
    // values start with the current character, the last one wins.
    if (!current.empty() && v.value[0] == current[0]) {
      list.select = List::Select::Item;
      list.selectText = list.items.back();
    }
  }
  if (!blankDefined) list.items.push_back(blankItem);
  if (n == 0) {
    list.select = List::Select::Prefix;
    // Without values the list holds just the blank item, and the caller finds the selection by its
    // beginning.
    list.selectText = blankStart;
  } else if (current == "#" || list.select == List::Select::None) {
    list.select = List::Select::First;
    list.selectText.clear();
  }
  return list;
}

}  // namespace

Lists ForField(const FieldDef* d, const std::string& content, const std::string& blankItem,
               const std::string& blankStart) {
  Lists lists;
  if (!d) return lists;
  const bool hasValues = d->indicator1Count > 0 || d->indicator2Count > 0;
  std::string current1, current2;
  // Content of fewer than two characters leaves both current values empty, so a list with values
  // falls back to its first item.
  if (content.size() >= 2 && hasValues) {
    current1 = content.substr(0, 1);
    current2 = content.substr(1, 1);
  }
  lists.first = ListOf(d->indicator1, d->indicator1Count, current1, blankItem, blankStart);
  lists.second = ListOf(d->indicator2, d->indicator2Count, current2, blankItem, blankStart);
  return lists;
}

bool Enabled(const FieldDef* d, int which) {
  if (!d) return false;
  return which == 1 ? EnabledFor(d->indicator1, d->indicator1Count) : EnabledFor(d->indicator2, d->indicator2Count);
}

}  // namespace indicator_lists
