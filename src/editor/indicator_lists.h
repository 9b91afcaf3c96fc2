#pragma once
// What the two indicator lists show for a field row, without widgets: the defined values of the
// first and the second indicator of the field's definition, each item the value, " - " and its
// explanatory text, and the item to select for the field's current indicator.
//
// A value that is empty or begins with "?" is no item. When no value begins with "#" the blank
// item (message table entry 350) is added. A list is enabled when its indicator has values and
// the first is neither "?" nor empty. Selection: without values, the item beginning with entry
// 340; else the item whose value starts with the current character; when that character is "#"
// or nothing matched, the first item of the sorted list.
#include <string>
#include <vector>

struct FieldDef;

namespace indicator_lists {

struct List {
  bool enabled = false;
  std::vector<std::string> items;  // in definition order; the list sorts them
  enum class Select { None, Item, First, Prefix } select = Select::None;
  std::string selectText;  // the item (Item) or the beginning of the item (Prefix)
};

struct Lists {
  List first, second;
};

// The lists for a field row of definition d (nullptr: no definition matches, both lists empty
// and disabled) whose content is as given; blankItem and blankStart are the texts of entries
// 350 and 340.
Lists ForField(const FieldDef* d, const std::string& content, const std::string& blankItem,
               const std::string& blankStart);

// Whether each list is enabled for definition d (the enable rule above), for the subfield rows
// of its field.
bool Enabled(const FieldDef* d, int which);

}  // namespace indicator_lists
