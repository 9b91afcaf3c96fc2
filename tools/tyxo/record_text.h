#pragma once
// The readable text form of records that `tyxo load` reads and `tyxo dump` writes:
//   - a line "<tag> <content>" (decimal tag 1..65535, leading zeros allowed, then one space or
//     tab) is one field occurrence; a tag alone on its line is an empty occurrence;
//   - a line starting with "+" continues the previous field: CR LF and the rest of the line
//     after "+" and one optional blank are appended to it;
//   - "%deleted" marks the record logically deleted;
//   - a blank line or the end of the file ends a record (several blank lines are one); a record
//     with no fields and no %deleted is not written;
//   - "#" starts a comment line.
// Content is taken as it is ("^", "#", "<", ">" included). The file is UTF-8, converted to
// Windows-1252 and then to the database code page (CP850); with raw the bytes stay unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "engine/record.h"

namespace tyxocli {

struct TextRecord {
  tyxo::Record record;
  int line = 0;  // where it starts
};

// The form above read line by line (a file of any size): complete records go to `out` as their
// ends are seen.
class RecordTextParser {
 public:
  explicit RecordTextParser(bool raw) : raw_(raw) {}
  // One line without its LF. False with error "line N: ..." when it is bad.
  bool Line(std::string_view line, std::vector<TextRecord>& out, std::string& error);
  // The end of the text ends the last record.
  void Finish(std::vector<TextRecord>& out);

 private:
  bool raw_;
  int lineNo_ = 0;
  bool open_ = false;  // the current record has a field or %deleted
  TextRecord current_;
  std::string content_;
};

// A whole text; false with error "line N: ..." on the first bad line (out then unchanged).
bool ParseRecordText(std::string_view text, bool raw, std::vector<TextRecord>& out, std::string& error);

// Text given on the command line or in a file (UTF-8) in the database code page: false when a
// character has no place in Windows-1252 or is NUL. With raw the bytes stay as they are.
bool ToDatabase(std::string_view text, bool raw, std::string& out);
// Database text as UTF-8 (raw: unchanged).
std::string FromDatabase(std::string_view text, bool raw);

// One record in the form above, ending with a blank line. A CR without LF after it is written as
// it is (a line whose text ends with CR ends with CR LF, since load takes one CR before the line
// end away). False with error when its content cannot be written in this form (an LF without CR
// before it).
bool FormatRecordText(const tyxo::Record& record, bool raw, std::string& out, std::string& error);

}  // namespace tyxocli
