#pragma once
// One mapping of the character-map list (the gizmod database): a character sequence and the text
// that replaces it.
#include <string>

struct GizmoPair {
  std::string from;
  std::string to;
};
