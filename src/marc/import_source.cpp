/*
 * Tells pasted records from a file path by checking whether the stated record length leads to a
 * record terminator.
 */
#include "marc/import_source.h"

#include "platform/decimal.h"

namespace {

constexpr char kRecordTerminator = '\x1D';
constexpr std::size_t kLengthDigits = 5;

bool TerminatorAt(std::string_view text, long long position) {
  if (position < 0) position = 0;
  return position < static_cast<long long>(text.size()) && text[static_cast<std::size_t>(position)] == kRecordTerminator;
}

}  // namespace

ImportSource ClassifyImportSource(std::string_view text) {
  if (text.empty()) return ImportSource::Empty;
  if (text.size() > kLengthDigits) {
    const long long length = platform::ReadInt(text.substr(0, kLengthDigits));
    // With "00026" in front, the terminator is looked for at index 25, then at index 23.
    if (TerminatorAt(text, length - 1) || TerminatorAt(text, length - 3)) return ImportSource::PastedRecords;
  }
  return ImportSource::FilePath;
}
