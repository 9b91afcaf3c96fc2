#pragma once
// Internal to src/app: loading the message table from the message database of a language.
#include <array>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "db/message_table.h"

// The 530 texts of a message database's records (MFN 1 first): record n gives row n - 1, its
// fields in directory order the columns 0 to 9. Records past the 53rd, fields past the tenth
// and deleted records give nothing.
std::array<std::string, MessageTable::kCount> MessageTexts(const std::vector<PositionalRecord>& records);
