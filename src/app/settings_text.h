#pragma once
// Internal to src/app: the text of a settings file: KEY=value lines, read the same way for every
// settings file of the system (quorvel.cip, start-up profiles, database profiles,
// quorvel\quorvel2.cip).
//
//  - At most the first 10,000 bytes of a file are read.
//  - A value is the text after the key's "=" up to the end of its line; a CR LF line end loses
//    its CR, an LF-only line end loses nothing, and the last line needs no line end.
//  - Keys are case-sensitive and match only at the start of a line; the first matching line
//    wins. The first line is a line start unless a ";" comes before the first line feed: such a
//    first line is a comment.
//  - With the section rule (quorvel.cip and start-up profiles), the first line that starts with
//    "[" is left out before any key is looked up, so a section header disappears.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingsText {
 public:
  static constexpr std::size_t kMaxBytes = 10000;

  // A line of the text; positions are offsets into Text(). end is past the line feed.
  struct Line {
    std::size_t begin = 0, valueBegin = 0, valueEnd = 0, end = 0;
  };
  struct Entry {
    std::string key;    // the text before the line's first "="
    std::string value;  // the text after it
    bool firstLine = false;
  };

  explicit SettingsText(std::string text, bool sectionRule = false);
  // Reads at most kMaxBytes of a file; nullopt when it cannot be opened.
  static std::optional<SettingsText> Read(std::string_view winPath, bool sectionRule = false);

  // The value of KEY= on the first line that starts with it (key given without "=").
  std::optional<std::string> Value(std::string_view key) const;
  std::optional<Line> Find(std::string_view key) const;
  // Every line that starts with KEY=, in text order.
  std::vector<Line> FindAll(std::string_view key) const;
  // The value after the first "KEY=" anywhere in the text, not only at a line start.
  std::optional<std::string> ValueAnywhere(std::string_view key) const;
  // Every line where keys are recognised that holds "=", in text order.
  std::vector<Entry> Entries() const;

  // The whole text as read (the section line included; positions refer to it).
  const std::string& Text() const { return text_; }
  // The line end the text uses: CR LF, or LF when its first line ends with a bare LF.
  std::string LineEnd() const;

 private:
  // Line starts where keys are recognised, as positions in text_.
  std::vector<std::size_t> LineStarts() const;
  Line LineAt(std::size_t begin, std::size_t valueBegin) const;
  bool StartsWithKey(std::size_t start, std::string_view key) const;

  std::string text_;
  // The section line left out by the section rule: [skipBegin_, skipEnd_) of text_.
  std::size_t skipBegin_ = 0, skipEnd_ = 0;
};

// A settings number: optional blanks, an optional sign and decimal digits, as far as they go
// (0 when there are none); clamped to the int range.
int SettingsNumber(std::string_view text);
