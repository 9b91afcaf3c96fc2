/*
 * Holds one compile's outcome and replays it: Compile stores format and error together, and the
 * buffer Run cuts down what the string Run produced.
 */
#include "engine/format/format_state.h"

#include <algorithm>
#include <cstring>

namespace tyxo::fmt {

int FormatState::Compile(std::string_view text) {
  format_ = fmt::Compile(text, &error_);
  compiled_ = true;
  return error_.code;
}

int FormatState::Run(const Record& record, std::string& out, const RunOptions& options) const {
  out.clear();
  if (!compiled_) return 0;
  if (!format_) return error_.code;
  return fmt::Run(*format_, record, options, out);
}

int FormatState::Run(const Record& record, char* buffer, int size, const RunOptions& options) const {
  std::string out;
  int result = Run(record, out, options);
  if (!buffer) return result;
  if (result < 0 || size <= 0) {
    buffer[0] = '\0';
    return result < 0 ? result : 0;
  }
  // With size 4 and the output "abcdef", four bytes are copied, the NUL lands in buffer[4] and 4
  // is returned.
  std::size_t n = std::min(out.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, out.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace tyxo::fmt
