/*
 * Runs formats through the caller's compile, run and update callbacks and turns their status codes
 * into message texts. Compile results are not looked at; the run that follows must report them.
 * EvalFormat returns the output, while RunProcFormat hands it to update as commands.
 */
#include "engine/format/format_outcome.h"

#include <cstring>
#include <vector>

namespace tyxo::fmt {
namespace {

constexpr int kBufferSize = 32768;

// Runs the compiled format into a fresh buffer; text receives the buffer's contents.
int RunIntoBuffer(const FormatCalls& calls, std::string& text) {
  std::vector<char> buffer(kBufferSize, '\0');
  // One byte is held back, so the buffer still ends in a zero when the output fills all 32767
  // bytes.
  int result = calls.run(buffer.data(), kBufferSize - 1);
  text.assign(buffer.data(), strnlen(buffer.data(), kBufferSize - 1));
  return result;
}

}  // namespace

std::optional<std::string> FormatErrorText(int code, const MessageText& message) {
  switch (code) {
    case -209: return message(193);
    case -301: return std::string("Ctyxo Low Level Error Trap");
    case -401: return message(203);
    case -503: return message(190);
    case -504: return message(193);
    case -507: return message(192);
    default: return std::nullopt;
  }
}

int EvalFormat(std::string_view format, const FormatCalls& calls, const MessageText& message, std::string& out) {
  calls.compile(format);  // a failed compile shows in the run's result
  std::string text;
  int result = RunIntoBuffer(calls, text);
  if (auto error = FormatErrorText(result, message)) {
    out = *error;
    return -1;
  }
  // A result of 0 means no output, whatever the buffer holds.
  out = result == 0 ? std::string() : text;
  return result;
}

std::string RunProcFormat(std::string_view procedure, const FormatCalls& calls, const MessageText& message) {
  if (procedure.empty()) return {};
  calls.compile(procedure);
  std::string commands;
  int result = RunIntoBuffer(calls, commands);
  // Commands are applied only after a successful run, and update's own code then goes through the
  // same error mapping.
  if (result >= 0) result = calls.update(commands);
  return FormatErrorText(result, message).value_or(std::string());
}

}  // namespace tyxo::fmt
