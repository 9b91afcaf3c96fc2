#pragma once
// Internal to src/engine: the character map of a space (TyxoSetGizmo): pairs of byte strings read
// from a database, field 1 the text as it occurs and field 2 its replacement, one pair per record
// in MFN order. Applied to the field contents that TyxoLoadRecordText adds: scanning left to right,
// the longest text of a pair that starts at the current byte is replaced (the first pair wins among
// equals); replaced text is not scanned again.
#include <string>
#include <string_view>
#include <vector>

namespace tyxo {

class CharMap {
 public:
  struct Pair {
    std::string from;
    std::string to;
  };

  explicit CharMap(std::vector<Pair> pairs);
  const std::vector<Pair>& Pairs() const { return pairs_; }
  std::string Apply(std::string_view text) const;

 private:
  std::vector<Pair> pairs_;        // in database order, empty from-texts left out
  std::vector<int> byFirstByte_[256];  // indexes of pairs by their first byte, longest first
};

}  // namespace tyxo
