/*
 * Edits a record's field list in place. ReplaceField, DeleteField and MoveFieldToEnd find their
 * target through IndexOf, which scans the fields in record order and counts matches of the tag.
 * AddField and ReplaceField store what they are given; ValidTag and ValidContent are separate
 * tests for callers to apply.
 */
#include "engine/field_ops.h"

#include <algorithm>

namespace tyxo {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Index into r.fields of occurrence occ of tag, or -1.
int IndexOf(const Record& r, int tag, int occ) {
  if (occ < 1) return -1;
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    if (r.fields[i].tag == tag && --occ == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The same range DecodeVersion accepts, so a tag outside it would make a stored version fail its
// check.
bool ValidTag(int tag) { return tag >= 1 && tag <= 65535; }

bool ValidContent(std::string_view text) { return text.find('\0') == std::string_view::npos; }

bool FindSubfield(std::string_view field, char code, std::string_view& out) {
  const char want = FoldAscii(code);
  for (std::size_t i = 0; i + 1 < field.size(); ++i) {
    // The loop stops one byte early, so a "^" ending the field has no code and never matches.
    if (field[i] != '^' || FoldAscii(field[i + 1]) != want) continue;
    const std::size_t start = i + 2;
    const std::size_t end = field.find('^', start);
    out = field.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
  }
  return false;
}

void AddField(Record& r, int tag, std::string_view text) { r.fields.push_back(Field{tag, std::string(text)}); }

bool ReplaceField(Record& r, int tag, int occ, std::string_view text) {
  if (occ < 1) return false;
  const int i = IndexOf(r, tag, occ);
  if (i < 0) {
    AddField(r, tag, text);
  } else {
    r.fields[static_cast<std::size_t>(i)].data.assign(text);
  }
  return true;
}

int DeleteField(Record& r, int tag, int occ) {
  if (occ == 0) {
    const auto before = r.fields.size();
    std::erase_if(r.fields, [tag](const Field& f) { return f.tag == tag; });
    return static_cast<int>(before - r.fields.size());
  }
  // A negative occ finds nothing and deletes nothing.
  const int i = IndexOf(r, tag, occ);
  if (i < 0) return 0;
  r.fields.erase(r.fields.begin() + i);
  return 1;
}

bool MoveFieldToEnd(Record& r, int tag, int occ) {
  const int i = IndexOf(r, tag, occ);
  if (i < 0) return false;
  // The field is moved out before the erase shifts its successors down. With two occurrences of a
  // tag, moving the first makes it occurrence 2.
  Field f = std::move(r.fields[static_cast<std::size_t>(i)]);
  r.fields.erase(r.fields.begin() + i);
  r.fields.push_back(std::move(f));
  return true;
}

void SortFields(Record& r) {
  std::stable_sort(r.fields.begin(), r.fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
}

}  // namespace tyxo
