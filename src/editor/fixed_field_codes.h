#pragma once
// The material codes of the fixed-length fields: for a tag shared by several field definitions
// (008 for books, music, ...) the type code of the one the record view shows. At most one entry
// per tag; entries are only added or changed while the view lives.
#include <string>
#include <vector>

struct FixedFieldCode {
  std::string tag;   // three characters, "008"
  std::string code;  // two characters, "BK"
};

class FixedFieldCodes {
 public:
  // The code of a tag; nullptr when the list has none.
  const std::string* Find(const std::string& tag) const;
  // The code for tag, or "" when the list has none.
  std::string CodeOf(const std::string& tag) const;
  // Gives every entry of tag the code; appends one when there is none.
  void Set(const std::string& tag, const std::string& code);
  // The code of tag; when there is none, (tag, fallback) is appended and fallback returned.
  std::string CodeOrAdd(const std::string& tag, const std::string& fallback);

  const std::vector<FixedFieldCode>& Entries() const { return entries_; }

 private:
  std::vector<FixedFieldCode> entries_;
};
