// Compile: a text (or the file named by "@" + path) is read as a format, and when that fails
// as a condition standing alone; when both fail, the reading that got further is reported.
#include <new>
#include <string>

#include "engine/format/compiled.h"
#include "engine/format/parser.h"
#include "platform/files.h"

namespace tyxo::fmt {
namespace {

// Format files larger than this are refused as unreadable.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// Both loops test for emptiness before looking at a byte, so an all-blank path ends as an empty
// view. The result still points into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Always returns nullptr, so a caller can report and return in one statement even when it was
// given no error object.
std::shared_ptr<const CompiledFormat> Failed(CompileError* error, int code, std::size_t offset, std::string message) {
  if (error) *error = CompileError{code, offset, std::move(message)};
  return nullptr;
}

}  // namespace

// File and internal errors return early because a byte offset says nothing about them. A code not
// listed keeps the plain word "error" with its offset.
std::string CompileError::Describe() const {
  const char* what = "error";
  switch (code) {
    case 0: return "no error";
    case kSyntaxError: what = "syntax error"; break;
    case kUnknownName: what = "unknown function or selector"; break;
    case kTypeError: what = "type error"; break;
    case kFileError: return "format file cannot be read: " + message;
    case kInternalError: return "internal error: " + message;
    default: break;
  }
  return std::string(what) + " at byte " + std::to_string(offset) + ": " + message;
}

bool IsConditionOnly(const CompiledFormat& format) { return format.root < 0; }

std::shared_ptr<const CompiledFormat> Compile(std::string_view text, CompileError* error) {
  // Resetting first means a reused error object reads code 0 after a success.
  if (error) *error = CompileError{};
  std::string fileText;
  std::string_view source = text;
  if (!text.empty() && text.front() == '@') {
    std::string path(Trim(text.substr(1)));
    if (path.empty()) return Failed(error, kFileError, 0, "no file named after @");
    // The limit passed is one byte above the maximum, so the size test below can tell a file of
    // exactly kMaxFileBytes from a larger one.
    if (!platform::ReadRegularFile(path, fileText, kMaxFileBytes + 1))
      return Failed(error, kFileError, 0, path + " cannot be read as a file");
    if (fileText.size() > kMaxFileBytes) return Failed(error, kFileError, 0, path + " is too large");
    // The view points into fileText, which is declared outside this block so that it outlives both
    // parses.
    source = fileText;
  }
  try {
    auto asFormat = std::make_shared<CompiledFormat>();
    try {
      ParseAsFormat(source, *asFormat);
      return asFormat;
    } catch (const ParseFailure& formatFailure) {
      // A fresh object is needed, since the failed format parse may have left nodes behind in the
      // first one.
      auto asCondition = std::make_shared<CompiledFormat>();
      try {
        ParseAsCondition(source, *asCondition);
        return asCondition;
      } catch (const ParseFailure& conditionFailure) {
        // On a tie the format's failure is reported, because only a strictly larger reach selects
        // the condition's.
        const ParseFailure& f = conditionFailure.reached > formatFailure.reached ? conditionFailure : formatFailure;
        return Failed(error, f.code, f.offset, f.message);
      }
    }
  } catch (const std::bad_alloc&) {
    // The outer try also covers the condition parse, which runs inside a handler of the inner one.
    return Failed(error, kInternalError, 0, "out of memory");
  }
}

}  // namespace tyxo::fmt
