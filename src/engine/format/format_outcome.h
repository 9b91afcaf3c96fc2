#pragma once
// The database object's side of formats, ready for CTyxoDatabase to call: the texts of the
// format error codes, and the steps of evaluating a format and of running a worksheet procedure
// through the engine operations of its space. Texts are raw (database code page); message
// table texts come from the caller, which owns the message table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tyxo::fmt {

// Message table entry k.
using MessageText = std::function<std::string(int k)>;

// The text shown for a format or command error code (-209, -301, -401, -503, -504, -507);
// nullopt for any other value.
std::optional<std::string> FormatErrorText(int code, const MessageText& message);

// The engine operations a database object uses on its space.
struct FormatCalls {
  std::function<int(std::string_view text)> compile;    // TyxoCompileFormat
  std::function<int(char* buffer, int size)> run;       // TyxoRunFormat on slot 0
  std::function<int(std::string_view commands)> update; // TyxoUpdateFields on slot 0
};

// Compiles and runs format on the current record into a 32768-byte buffer. A format error gives
// out = its text and -1; no output gives out = "" and 0; otherwise out = the output and the
// run's result.
int EvalFormat(std::string_view format, const FormatCalls& calls, const MessageText& message, std::string& out);

// Runs a worksheet procedure: its output is applied as field-update commands. Returns the text
// of the error that stopped it, or "" (an empty procedure returns "" without touching the
// engine).
std::string RunProcFormat(std::string_view procedure, const FormatCalls& calls, const MessageText& message);

}  // namespace tyxo::fmt
