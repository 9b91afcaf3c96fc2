#pragma once
// Internal to src/engine: the seam to the format language. The formats of an index definition are
// compiled once and then run on records in index-definition mode: heading mode (mhl), and every
// occurrence of a selector outside a repeatable group ends its own line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/index/fst.h"
#include "engine/record.h"

namespace tyxo::ix {

class IndexFormats {
 public:
  virtual ~IndexFormats() = default;
  // Appends to `lines` the output lines (without line ends) of the format of FST line `line`
  // (0-based, in the order given to the compiler) run on `record`. Returns 0 or a negative
  // format error code. Must be safe to call from several threads at once.
  virtual int Run(std::size_t line, const Record& record, std::vector<std::string>& lines) const = 0;
};

// Compiles the formats of an index definition. On failure returns nullptr, with `status` set to
// the format error code and `diagnostic` naming the FST line and the byte offset.
using IndexFormatCompiler = std::function<std::unique_ptr<IndexFormats>(
    const std::vector<FstLine>& lines, int& status, std::string& diagnostic)>;

}  // namespace tyxo::ix
