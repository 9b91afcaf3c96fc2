/*
 * A short list searched from the front, where the first entry of a tag gives its code.
 */
#include "fixed_field_codes.h"

const std::string* FixedFieldCodes::Find(const std::string& tag) const {
  for (const FixedFieldCode& e : entries_) {
    // The pointer leads into entries_, so it holds only until an entry is next appended, which may
    // move the vector's storage.
    if (e.tag == tag) return &e.code;
  }
  return nullptr;
}

std::string FixedFieldCodes::CodeOf(const std::string& tag) const {
  const std::string* code = Find(tag);
  return code ? *code : std::string();
}

void FixedFieldCodes::Set(const std::string& tag, const std::string& code) {
  bool found = false;
  for (FixedFieldCode& e : entries_) {
    if (e.tag == tag) {
      e.code = code;
      found = true;
    }
  }
  if (!found) entries_.push_back({tag, code});
}

std::string FixedFieldCodes::CodeOrAdd(const std::string& tag, const std::string& fallback) {
  if (const std::string* code = Find(tag)) return *code;
  entries_.push_back({tag, fallback});
  return fallback;
}
