#pragma once
// A record as a list of its field occurrences, parsed from tagged record text: the form in which
// the record viewer (CRecordViewDlg) and its callers hand a record around.
//
// Tagged record text holds one group per field occurrence, "<" + tag + ">" + content + "</" +
// tag + ">", with nothing between groups; the engine's dump writes tags without leading zeros
// (8, 245), the ISO 2709 reader with the directory's three digits (008). The content is the
// occurrence as stored, indicators and "^" subfields included, in the database code page; the
// parser keeps every byte of tag and content as it stands.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One field occurrence: the tag as the text gave it, and its content.
struct FieldEntry {
  std::string tag;
  std::string content;

  bool operator==(const FieldEntry&) const = default;
};

// The field occurrences of one record, in the order of the text.
class CFieldList {
 public:
  CFieldList() = default;
  CFieldList(std::initializer_list<FieldEntry> entries) : entries_(entries) {}

  // Parses tagged record text. Each group's tag is the text between its "<" and the next ">",
  // its content runs up to the first "</" + tag + ">" after the group's start, and the next group
  // is looked for after that closing tag. A group whose ">" or closing tag is missing ends the
  // list there (the groups before it are kept); text between groups is passed over.
  static CFieldList Parse(std::string_view taggedText);

  void Add(FieldEntry entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const FieldEntry& operator[](std::size_t i) const { return entries_[i]; }
  const std::vector<FieldEntry>& Entries() const { return entries_; }
  std::vector<FieldEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<FieldEntry>::const_iterator end() const { return entries_.end(); }

  bool operator==(const CFieldList&) const = default;

 private:
  std::vector<FieldEntry> entries_;
};
