// libFuzzer target for the ISO 2709 reader: any bytes in, the reader's output must keep the
// tagged text form (see reader_invariants.h). Built by run_fuzz.sh, never by the normal build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "marc/iso2709_reader.h"
#include "reader_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string out = Iso2709ToFieldText(input, "3000");
  const std::string problem = marcfuzz::CheckReaderOutput(input, out);
  if (!problem.empty()) {
    std::fprintf(stderr, "reader output broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
