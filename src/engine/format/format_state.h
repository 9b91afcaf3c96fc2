#pragma once
// Internal to src/engine: the format a space holds: the result of its last compile. A failed
// compile leaves no format behind, so every later run returns that compile's error code and never
// the output of an earlier format. A space that never compiled runs the empty format (no output,
// 0).
#include <memory>
#include <string>
#include <string_view>

#include "engine/format/format.h"

namespace tyxo::fmt {

class FormatState {
 public:
  // Compiles text (or "@" + path) in place of the held format; 0 or the error code.
  int Compile(std::string_view text);

  // Runs the held format on the record: the output length, 0, or an error code (out empty).
  int Run(const Record& record, std::string& out, const RunOptions& options = {}) const;

  // The same into a caller's buffer of size + 1 bytes: at most size bytes of output and a
  // terminating NUL ("" on an error). Returns the number of bytes copied or the error code.
  int Run(const Record& record, char* buffer, int size, const RunOptions& options = {}) const;

  // The diagnostic of the last compile (code 0 after a successful one).
  const CompileError& LastError() const { return error_; }
  // The held compiled format (shared, immutable); nullptr after a failed compile.
  std::shared_ptr<const CompiledFormat> Format() const { return format_; }

 private:
  std::shared_ptr<const CompiledFormat> format_;
  CompileError error_;
  bool compiled_ = false;
};

}  // namespace tyxo::fmt
