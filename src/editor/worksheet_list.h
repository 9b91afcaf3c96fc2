#pragma once
// Internal to src/editor: the order and the lookups of the record view's worksheet list (control
// 32777): the entry that stands for no worksheet, then the worksheet names sorted without regard to
// case. Position 0 is always the entry for no worksheet, whatever the names, so that every
// worksheet stays choosable.
#include <string>
#include <vector>

namespace worksheet_list {

std::vector<std::string> Items(const std::vector<std::string>& names, const std::string& noWorksheet);

// The position of the last item that, upper-cased, equals the view's worksheet name (WKST=,
// upper-cased already); 0 when none does.
int WkstPosition(const std::vector<std::string>& items, const std::string& wkst);

// The first item at position 1 or later whose text equals the name; -1 when none does.
int ChosenPosition(const std::vector<std::string>& items, const std::string& name);

}  // namespace worksheet_list
