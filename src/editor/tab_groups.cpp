#include "platform/decimal.h"
#include "tab_groups.h"

namespace {

// The C library's decimal conversion of at most three characters at pos, without its locale:
// optional blanks and sign, then digits.
int ReadThree(const std::string& s, long pos) {
  if (pos < 0 || pos >= static_cast<long>(s.size())) return 0;
  std::string piece = s.substr(static_cast<size_t>(pos), 3);
  return tab_groups::TagNumber(piece);
}

}  // namespace

void TabGroup::AssignAppendingRanges(const TabGroup& other) {
  if (this == &other) return;
  caption = other.caption;
  ranges.insert(ranges.end(), other.ranges.begin(), other.ranges.end());
}

bool TabGroup::Contains(int tag) const {
  for (const TagRange& r : ranges) {
    if (tag >= r.from && tag <= r.to) return true;
  }
  return false;
}

namespace tab_groups {

int TagNumber(const std::string& tag) {
  size_t i = 0;
  while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
  bool negative = false;
  if (i < tag.size() && (tag[i] == '-' || tag[i] == '+')) negative = tag[i++] == '-';
  const long long n = platform::ReadDigits(tag, i, 999999999).value_or(0);
  return static_cast<int>(negative ? -n : n);
}

std::vector<TabGroup> DefaultGroups() {
  std::vector<TabGroup> groups;
  for (int d = 0; d < 10; ++d) {
    TabGroup g;
    g.caption = std::string(7, ' ') + static_cast<char>('0' + d) + "XX" + std::string(8, ' ');
    // The first group, 0 to 99, also takes tags without digits, since TagNumber reads them as 0.
    g.ranges.push_back({d * 100, d * 100 + 99});
    groups.push_back(g);
  }
  return groups;
}

std::vector<TagRange> ParseRangeList(const std::string& s) {
  std::vector<TagRange> out;
  const long len = static_cast<long>(s.size());
  long c = 0;  // the current item's separator; 0 for the first item
  bool firstItem = true;
  for (;;) {
    std::string::size_type comma = s.find(',', static_cast<size_t>(c) + 1);
    long d = comma == std::string::npos ? len : static_cast<long>(comma);
    std::string::size_type dash = s.find('-', static_cast<size_t>(c));
    long e = dash == std::string::npos ? -1 : static_cast<long>(dash);
    TagRange r;
    // A dash belongs to this item if it comes before the item's end. In "100-199,245" the first
    // item has e = 3 and d = 7, so 100 is read at position 0 and 199 at 4; the second finds no
    // dash and reads 245 at 8.
    if (e >= 0 && e < d) {
      r.from = ReadThree(s, e - 3);
      r.to = ReadThree(s, e + 1);
    } else {
      r.from = r.to = ReadThree(s, firstItem ? 0 : c + 1);
    }
    out.push_back(r);
    if (comma == std::string::npos) break;
    c = static_cast<long>(comma);
    firstItem = false;
  }
  return out;
}

TabGroup MakeGroup(const std::string& caption, const std::string& rangeList) {
  TabGroup g;
  g.caption = caption;
  g.ranges = ParseRangeList(rangeList);
  return g;
}

}  // namespace tab_groups
