#include "app/settings_text.h"

#include <climits>

#include "platform/decimal.h"
#include "platform/files.h"

SettingsText::SettingsText(std::string text, bool sectionRule) : text_(std::move(text)) {
  if (!sectionRule) return;
  for (std::size_t p = 0; p < text_.size(); ++p) {
    if (text_[p] == '[' && (p == 0 || text_[p - 1] == '\n')) {
      std::size_t lf = text_.find('\n', p);
      skipBegin_ = p;
      skipEnd_ = lf == std::string::npos ? text_.size() : lf + 1;
      return;
    }
  }
}

std::optional<SettingsText> SettingsText::Read(std::string_view winPath, bool sectionRule) {
  std::string text;
  if (!platform::ReadFile(winPath, text, kMaxBytes)) return std::nullopt;
  return SettingsText(std::move(text), sectionRule);
}

std::vector<std::size_t> SettingsText::LineStarts() const {
  auto skipped = [this](std::size_t p) { return p >= skipBegin_ && p < skipEnd_; };
  // Both bounds are 0 when no line is skipped, which gives 0 here. When the section line opens the
  // text, the first usable line begins right behind it.
  const std::size_t first = skipBegin_ == 0 ? skipEnd_ : 0;
  std::vector<std::size_t> starts;
  if (first < text_.size()) {
    std::size_t lf = text_.find('\n', first);
    std::size_t semicolon = text_.find(';', first);
    // The semicolon may stand anywhere in this line: "DIR=a;b" is dropped as the first line but is
    // recognised on a later one.
    bool comment = semicolon != std::string::npos && (lf == std::string::npos || semicolon < lf);
    if (!comment) starts.push_back(first);
  }
  for (std::size_t p = text_.find('\n', first); p != std::string::npos; p = text_.find('\n', p + 1)) {
    std::size_t start = p + 1;
    // The size test keeps a final line feed from producing an empty extra line.
    if (start < text_.size() && !skipped(start)) starts.push_back(start);
  }
  return starts;
}

// For "A=1\r\n" with begin 0 and valueBegin 2, valueEnd is 3 and end is 5. A caller can replace
// the value alone or cut the whole line.
SettingsText::Line SettingsText::LineAt(std::size_t begin, std::size_t valueBegin) const {
  Line line;
  line.begin = begin;
  line.valueBegin = valueBegin;
  std::size_t lf = text_.find('\n', valueBegin);
  line.end = lf == std::string::npos ? text_.size() : lf + 1;
  line.valueEnd = lf == std::string::npos ? text_.size() : lf;
  // Without the first test, an empty value could look at, and give up, a character before
  // valueBegin.
  if (line.valueEnd > valueBegin && text_[line.valueEnd - 1] == '\r') --line.valueEnd;
  return line;
}

// start must not exceed the text size, or compare throws; LineStarts gives only positions below
// it.
bool SettingsText::StartsWithKey(std::size_t start, std::string_view key) const {
  return text_.compare(start, key.size(), key) == 0 && start + key.size() < text_.size() &&
         text_[start + key.size()] == '=';
}

std::vector<SettingsText::Line> SettingsText::FindAll(std::string_view key) const {
  std::vector<Line> lines;
  for (std::size_t start : LineStarts())
    if (StartsWithKey(start, key)) lines.push_back(LineAt(start, start + key.size() + 1));
  return lines;
}

std::optional<SettingsText::Line> SettingsText::Find(std::string_view key) const {
  for (std::size_t start : LineStarts())
    if (StartsWithKey(start, key)) return LineAt(start, start + key.size() + 1);
  return std::nullopt;
}

std::optional<std::string> SettingsText::Value(std::string_view key) const {
  auto line = Find(key);
  if (!line) return std::nullopt;
  return text_.substr(line->valueBegin, line->valueEnd - line->valueBegin);
}

std::optional<std::string> SettingsText::ValueAnywhere(std::string_view key) const {
  std::string needle = std::string(key) + "=";
  // The match may be the tail of a longer key: "DB" also finds "MYDB=x".
  for (std::size_t p = text_.find(needle); p != std::string::npos; p = text_.find(needle, p + 1)) {
    if (p >= skipBegin_ && p < skipEnd_) continue;
    Line line = LineAt(p, p + needle.size());
    return text_.substr(line.valueBegin, line.valueEnd - line.valueBegin);
  }
  return std::nullopt;
}

std::vector<SettingsText::Entry> SettingsText::Entries() const {
  std::vector<Entry> entries;
  const std::size_t first = skipBegin_ == 0 ? skipEnd_ : 0;
  for (std::size_t start : LineStarts()) {
    // Passing start twice makes the value the whole line, so valueEnd limits where "=" may be
    // found.
    Line line = LineAt(start, start);
    std::size_t eq = text_.find('=', start);
    if (eq == std::string::npos || eq >= line.valueEnd) continue;
    // Only the first "=" splits: "A=b=c" gives key "A" and value "b=c".
    entries.push_back({text_.substr(start, eq - start), text_.substr(eq + 1, line.valueEnd - eq - 1), start == first});
  }
  return entries;
}

std::string SettingsText::LineEnd() const {
  std::size_t lf = text_.find('\n');
  // A text without a line feed falls through to CR LF.
  if (lf != std::string::npos && (lf == 0 || text_[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

int SettingsNumber(std::string_view text) { return platform::ReadInt(text); }
