/*
 * Converts records between their readable text form and the engine's fields, changing the code
 * page on the way unless raw is set. RecordTextParser gathers lines into one current record, and a
 * blank line or a call of Finish moves it to the output list. FormatRecordText writes the same
 * form back, so its line-end and continuation rules must stay matched to those in Line.
 */
#include "record_text.h"

#include "platform/codepage.h"

namespace tyxocli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool BlankLine(std::string_view line) {
  for (char c : line)
    if (!IsBlank(c)) return false;
  return true;
}

}  // namespace

// True when the text is ASCII without NUL, which both conversions keep as it is.
bool PlainAscii(std::string_view text) {
  // Tested once, on the first call: if the platform's conversion changes any of the codes 1 to
  // 127, the shortcut is off for the whole run and all text takes the full conversion.
  static const bool kept = [] {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    return platform::AnsiToOem(ascii) == ascii;
  }();
  if (!kept) return false;
  // Subtracting 1 as unsigned lets one comparison reject both ends: NUL wraps to a huge value and
  // 0x80 gives 0x7F, while 0x7F gives 0x7E and passes.
  for (char c : text)
    if (static_cast<unsigned char>(c) - 1u >= 0x7Fu) return false;
  return true;
}

// On false, out already holds the text in raw mode but is untouched otherwise, so callers must not
// use it then.
bool ToDatabase(std::string_view text, bool raw, std::string& out) {
  if (raw) {
    out.assign(text);
    return out.find('\0') == std::string::npos;
  }
  if (PlainAscii(text)) {
    out.assign(text);
    return true;
  }
  bool lossless = true;
  const std::string ansi = platform::Utf8ToWin1252(text, &lossless);
  if (!lossless || ansi.find('\0') != std::string::npos) return false;
  out = platform::AnsiToOem(ansi);
  return true;
}

std::string FromDatabase(std::string_view text, bool raw) {
  return raw ? std::string(text) : platform::Win1252ToUtf8(platform::OemToAnsi(text));
}

// Calling this again adds nothing, because open_ is cleared. A group of comment lines alone never
// sets open_ and so yields no record.
void RecordTextParser::Finish(std::vector<TextRecord>& out) {
  if (open_) out.push_back(std::move(current_));
  current_ = TextRecord{};
  open_ = false;
}

bool RecordTextParser::Line(std::string_view line, std::vector<TextRecord>& out, std::string& error) {
  ++lineNo_;
  if (lineNo_ == 1 && !raw_ && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  // Takes one CR only, so a line ending in CR CR LF keeps a CR as content.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo_) + ": " + why;
    return false;
  };
  if (BlankLine(line)) {
    Finish(out);
    return true;
  }
  if (!open_) current_.line = lineNo_;
  const char first = line[0];
  if (first == '#') return true;
  // The match is exact, so "%deleted" with a trailing blank is rejected further down as a bad
  // line.
  if (line == "%deleted") {
    current_.record.deleted = true;
    open_ = true;
    return true;
  }
  if (first == '+') {
    if (current_.record.fields.empty()) return bad("'+' continues a field, but no field comes before it");
    line.remove_prefix(1);
    if (!line.empty() && IsBlank(line[0])) line.remove_prefix(1);
    if (!ToDatabase(line, raw_, content_)) return bad("a character that Windows-1252 cannot hold");
    current_.record.fields.back().data += "\r\n";
    current_.record.fields.back().data += content_;
    return true;
  }
  if (first < '0' || first > '9') return bad("a line must start with a tag, '+', '#' or %deleted");
  std::size_t k = 0;
  long tag = 0;
  while (k < line.size() && line[k] >= '0' && line[k] <= '9') {
    tag = tag * 10 + (line[k] - '0');
    // Checked at each digit, so tag never exceeds 655359 before the test and cannot overflow
    // however many digits follow. Leading zeros pass: "0007" gives 7.
    if (tag > 65535) return bad("tags run from 1 to 65535");
    ++k;
  }
  if (tag < 1) return bad("tags run from 1 to 65535");
  if (k < line.size() && !IsBlank(line[k])) return bad("the tag must be followed by one blank");
  std::string content;
  // Skips exactly one blank, so further blanks belong to the content: "12", two blanks and "abc"
  // give " abc".
  if (k < line.size() && !ToDatabase(line.substr(k + 1), raw_, content))
    return bad("a character that Windows-1252 cannot hold");
  current_.record.fields.push_back(tyxo::Field{static_cast<int>(tag), std::move(content)});
  open_ = true;
  return true;
}

bool ParseRecordText(std::string_view text, bool raw, std::vector<TextRecord>& out, std::string& error) {
  RecordTextParser parser(raw);
  // Records gather here first, so a bad line late in the text leaves out as it was.
  std::vector<TextRecord> records;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    if (!parser.Line(text.substr(i, end - i), records, error)) return false;
    i = end + 1;
  }
  parser.Finish(records);
  out.insert(out.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
  return true;
}

bool FormatRecordText(const tyxo::Record& record, bool raw, std::string& out, std::string& error) {
  // The MFN goes into a comment line, which the parser skips, so it is not read back. The text is
  // built apart and appended to out only when the whole record has succeeded.
  std::string text = "# mfn " + std::to_string(record.mfn) + "\n";
  for (const auto& f : record.fields) {
    std::string_view rest = f.data;
    bool firstLine = true;
    // Each CR LF in the data starts a "+" line: tag 10 with "a", CR LF, "b" becomes "10 a" and "+
    // b". Data ending in CR LF takes one more pass and gives a final empty "+ " line.
    while (true) {
      const std::size_t crlf = rest.find("\r\n");
      const std::string_view part = rest.substr(0, crlf);
      // A CR alone stays in the line; one that ends the part gets a CR LF line end, of which
      // load takes only the last CR away.
      if (part.find('\n') != std::string_view::npos) {
        error = "MFN " + std::to_string(record.mfn) + ", tag " + std::to_string(f.tag) +
                ": a line feed without CR before it cannot be written in this form";
        return false;
      }
      if (firstLine) {
        text += std::to_string(f.tag);
        if (!part.empty() || crlf != std::string_view::npos) text += ' ';
      } else {
        text += "+ ";
      }
      text += FromDatabase(part, raw);
      text += !part.empty() && part.back() == '\r' ? "\r\n" : "\n";
      if (crlf == std::string_view::npos) break;
      rest.remove_prefix(crlf + 2);
      firstLine = false;
    }
  }
  if (record.deleted) text += "%deleted\n";
  text += '\n';
  out += text;
  return true;
}

}  // namespace tyxocli
