#pragma once
// Tab groups: the pages into which the record view splits the rows of a worksheet. A field
// belongs to a group when its tag, read as a number, lies in one of the group's ranges.
#include <string>
#include <vector>

struct TagRange {
  int from = 0;
  int to = 0;
};

struct TabGroup {
  std::string caption;
  std::vector<TagRange> ranges;

  // A group given to a tab slot takes the source's caption and appends the source's ranges to
  // the slot's own (a slot filled again keeps the ranges it had).
  void AssignAppendingRanges(const TabGroup& other);

  bool Contains(int tag) const;
};

namespace tab_groups {

// The ten default groups 0XX to 9XX; each caption is seven blanks, the digit, "XX" and eight
// blanks.
std::vector<TabGroup> DefaultGroups();

// The ranges of a tab's range list such as "100-199,245,600-699". Tags are read as three
// digits; a piece that does not start with digits reads as 0, so an empty list gives 0-0.
std::vector<TagRange> ParseRangeList(const std::string& list);

// A group for a worksheet's tab (caption and range list).
TabGroup MakeGroup(const std::string& caption, const std::string& rangeList);

// The tag text of a field read as a decimal number (leading digits; 0 without any).
int TagNumber(const std::string& tag);

}  // namespace tab_groups
