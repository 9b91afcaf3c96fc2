#pragma once
// A worksheet as the record editor uses it: its lines and its tabs, decoded from fmt21.mst.
#include <string>

// One worksheet line (one 201 occurrence), Windows text.
struct WorksheetEntry {
  std::string tagKey;          // ^1: the tag, and the type code for a fixed-length layout
  std::string label;           // ^2
  int mandatory = 0;           // ^3 as a number; only 1 means mandatory
  std::string defaultContent;  // ^4 with every "@" turned back into "^"
  std::string help;            // ^5 as stored ("@" stays)
  std::string validation;      // ^6: a format, or "@" + the name of a stored format
};

// One tab (one 161 occurrence): its caption and its tag range list.
struct WorksheetTab {
  std::string caption;  // ^t
  std::string ranges;   // ^r
};
