// Parsing tagged record text into a CFieldList.
#include "editor/field_list.h"

CFieldList CFieldList::Parse(std::string_view text) {
  CFieldList list;
  std::size_t open = text.find('<');
  while (open != std::string_view::npos) {
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    const std::string closing = "</" + std::string(tag) + ">";
    const std::size_t end = text.find(closing, open);
    // The closing tag must follow the opening one; anything else is a group left open.
    if (end == std::string_view::npos || end <= close) break;
    list.Add({std::string(tag), std::string(text.substr(close + 1, end - close - 1))});
    // Each step moves past the closing tag, so the parse always ends.
    open = text.find('<', end + closing.size());
  }
  return list;
}
