#pragma once
// The engine's process-wide character tables: the upper-case table (term folding, the "u" modes
// of formats) and the alphabet table (which bytes make words for technique 4). Both default to
// built-in CP850 tables and may be replaced at any time; a replacement is atomic.
#include <array>
#include <memory>
#include <string>

namespace tyxo {

struct CharTables {
  std::array<unsigned char, 256> upper{};
  std::array<bool, 256> alphabet{};
  std::string Fingerprint() const;  // changes when either table changes
};

// The current tables (a snapshot that stays valid while held).
std::shared_ptr<const CharTables> CurrentCharTables();
void SetCharTables(std::shared_ptr<const CharTables> tables);
CharTables DefaultCharTables();

}  // namespace tyxo
