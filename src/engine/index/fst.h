#pragma once
// Internal to src/engine: the index definition (FST): lines "<id> <technique> <format>", separated
// by CR LF or LF; a last line without a line end counts, blank lines are skipped.
//  technique 0: each line of the format's output is one term;
//  technique 4: each word of the output is one term (words by the alphabet table, stop words
//               skipped).
// Any other technique is refused.
#include <string>
#include <string_view>
#include <vector>

namespace tyxo::ix {

struct FstLine {
  int id = 0;          // the FST line id stored in postings (0 .. 2^31-1)
  int technique = 0;   // 0 or 4
  std::string format;  // the format text, as written after the technique
  bool operator==(const FstLine&) const = default;
};

struct FstParse {
  bool ok = false;
  std::vector<FstLine> lines;
  std::string error;  // names the line when !ok
};

FstParse ParseFst(std::string_view text);

}  // namespace tyxo::ix
