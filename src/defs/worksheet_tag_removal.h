#pragma once
// Removing a deleted field definition's tag from the worksheets of fmt21.mst: in every live
// worksheet the first line keyed exactly by the tag goes (a line keyed by the tag and a type
// code stays). Each worksheet is read with its lock, so that a worksheet being edited elsewhere
// is never overwritten with an older copy.
#include <string>
#include <vector>

struct WorksheetTagRemoval {
  std::vector<std::string> changed;    // names of the worksheets that lost the line
  std::vector<std::string> unchanged;  // names (or "MFN n") of worksheets that could not be changed
};

// Nothing happens when the worksheet database does not exist.
WorksheetTagRemoval RemoveTagFromWorksheets(const std::string& fmtPath, const std::string& tag);
