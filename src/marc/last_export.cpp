/*
 * Edits KEY=value lines of a settings text in memory and leaves the rest of the text alone.
 * FindValue gives the position of a value, and both KeyValue and ReplaceKeyValue build on it.
 * LoadLastExport and SaveLastExport wrap these two in a whole-file read and, for saving, one
 * whole-file write.
 */
#include "marc/last_export.h"

#include "platform/files.h"

namespace last_export {

namespace {

struct ValueSpan {
  // A begin of npos means the key was not found; a key with an empty value has begin equal to end
  // instead.
  std::size_t begin = std::string_view::npos, end = 0;
};

ValueSpan FindValue(std::string_view text, std::string_view key) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lf = text.find('\n', at);
    const std::size_t lineEnd = lf == std::string_view::npos ? text.size() : lf;
    if (text.compare(at, key.size(), key) == 0 && at + key.size() <= lineEnd) {
      std::size_t end = lineEnd;
      // The CR stays outside the span, so a replacement keeps the line's own ending. In
      // "LASTEXPORTTAG=005" with CR LF at the start of a text, the span runs from 14 to 17.
      if (end > at + key.size() && text[end - 1] == '\r') --end;
      return {at + key.size(), end};
    }
    if (lf == std::string_view::npos) break;
    at = lf + 1;
  }
  return {};
}

std::string_view LineEnd(std::string_view text) {
  const std::size_t lf = text.find('\n');
  if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

}  // namespace

std::optional<std::string> KeyValue(std::string_view text, std::string_view key) {
  const ValueSpan span = FindValue(text, key);
  if (span.begin == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(span.begin, span.end - span.begin));
}

std::string ReplaceKeyValue(std::string text, std::string_view key, std::string_view value) {
  const ValueSpan span = FindValue(text, key);
  if (span.begin != std::string_view::npos) return text.replace(span.begin, span.end - span.begin, value);
  const std::string_view lineEnd = LineEnd(text);
  // An unfinished last line is closed first, or the new key would be glued to its end and never be
  // found at a line start.
  if (!text.empty() && text.back() != '\n') text += lineEnd;
  text += key;
  text += value;
  text += lineEnd;
  return text;
}

Record LoadLastExport(const std::string& settingsFile) {
  Record record;
  std::string text;
  if (!platform::ReadFile(settingsFile, text)) return record;
  record.date = KeyValue(text, kDateKey).value_or("");
  record.tag = KeyValue(text, kTagKey).value_or("");
  return record;
}

bool SaveLastExport(const std::string& settingsFile, const std::string& timestamp, const std::string& tag) {
  std::string text;
  if (!platform::ReadFile(settingsFile, text) || text.size() <= 1) return false;
  // Both keys are changed in memory before the single write, so the date and the tag reach the
  // file together.
  text = ReplaceKeyValue(std::move(text), kDateKey, timestamp);
  text = ReplaceKeyValue(std::move(text), kTagKey, tag.empty() ? kDefaultTag : std::string_view(tag));
  return platform::WriteFileReplace(settingsFile, text);
}

}  // namespace last_export
