#pragma once
// The Tyxo format language: compiling a format text once and running it on records.
//
//   auto f = tyxo::fmt::Compile("mhl,v245^a", &error);   // nullptr on error, error filled
//   int n = tyxo::fmt::Run(*f, record, {}, out);          // output length, 0, or an error code
//
// A compiled format is immutable: any number of threads may run the same one at once. Running
// allocates only per call and never recurses deeper than the nesting the compiler accepted, so
// hostile texts end with an error code or with output, never with a crash.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/char_tables.h"
#include "engine/record.h"

namespace tyxo::fmt {

// Result codes shared with the engine's status codes.
inline constexpr int kTypeError = -209;      // a string where a number is needed, or the reverse
inline constexpr int kInternalError = -301;  // out of memory, or a run that needs too much work
inline constexpr int kSyntaxError = -503;
inline constexpr int kUnknownName = -504;    // unknown function or field selector
inline constexpr int kFileError = -507;      // "@" + path that cannot be read

// Output is cut at this many bytes; a cut run returns exactly this length.
inline constexpr std::size_t kMaxOutput = 32767;
// Constructs nested deeper than this (ifs, parentheses, functions, "not", unary minus) are
// refused as a syntax error.
inline constexpr int kMaxNesting = 2000;

struct CompileError {
  int code = 0;             // 0, or one of the codes above
  std::size_t offset = 0;   // byte offset in the format text (in the file for "@" + path)
  std::string message;      // what went wrong, in a few words
  // "syntax error at byte 7: literal without its closing quote"
  std::string Describe() const;
};

class CompiledFormat;

// Compiles a format. A text starting with "@" names a file (Windows form, resolved by the
// platform layer) whose contents are compiled. A text that is no format but a condition
// compiles to a format that outputs nothing. Returns nullptr on error; *error (optional) then
// holds the code and diagnostic, and is reset to code 0 on success.
std::shared_ptr<const CompiledFormat> Compile(std::string_view text, CompileError* error = nullptr);

struct RunOptions {
  // Index definition (FST line): formats start in heading mode and every occurrence of a field
  // selector outside a repeatable group ends its own line, so that each gives its own term.
  bool indexDefinition = false;
  // Upper-case table for the "u" modes and ":"; nullptr: the engine's current tables, fetched
  // when first needed. Callers running many records may pass one snapshot.
  const CharTables* tables = nullptr;
};

// Runs a compiled format on a record. out receives the output (cut at kMaxOutput). Returns the
// output length (0: no output) or kInternalError (out is then empty).
int Run(const CompiledFormat& format, const Record& record, const RunOptions& options, std::string& out);

// True when the compiled text was a condition standing alone (it outputs nothing).
bool IsConditionOnly(const CompiledFormat& format);

}  // namespace tyxo::fmt
