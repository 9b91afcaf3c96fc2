#pragma once
// The character positions of a fixed-length field (008 and the like) as its field definition
// describes them: one position per subfield definition, in definition order, each starting where
// the one before it ends. One tag may have several definitions, one per material type code; the
// worksheet's type code for the tag picks them.
#include <string>
#include <vector>

class CFieldDictionary;

struct PositionDef {
  int start = 0;         // 0-based offset: the sum of the lengths before it
  int length = 0;        // ^l
  int kind = 0;          // ^w: 0 free text, 1 computed by a format, 2 index-term lookup, 3 code list
  std::string label;     // ^n
  std::string table;     // ^x, the key of a linked database
  std::string key;       // ^k, the search expression of the code list
  std::string format;    // ^f; its second character names the description field of a code
  std::string options;   // ^a: "multi:", "add:"
};

struct PositionLayout {
  bool found = false;  // a definition of the tag has the type code
  std::vector<PositionDef> positions;
  int total = 0;       // the sum of the lengths
};

// The positions of every definition of tag whose type code is code (compared without regard to
// case), in dictionary order.
PositionLayout BuildPositionLayout(const CFieldDictionary& dictionary, const std::string& tag, const std::string& code);
