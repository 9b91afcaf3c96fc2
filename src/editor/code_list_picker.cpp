/*
 * Splits code-list entries into rows, sorts and searches them, and keeps the codes picked from
 * them. Rows are addressed by grid row, one more than their index in rows_, because the header
 * takes 0. The picks live in two parallel vectors, listEntries_ for display and chosen_ for the
 * codes, and every change must touch both at the same index. SetCodes comes first, since it fills
 * the rows and drops earlier picks.
 */
#include "editor/code_list_picker.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {

constexpr const char* kSeparator = " - ";

bool BeforeNoCase(const std::string& a, const std::string& b) {
  return platform::UpperWin1252(a) < platform::UpperWin1252(b);
}

// A text shorter than the prefix compares unequal, and an empty prefix would match everything,
// which is why the searches refuse one first.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

std::string CodeListPicker::EntryText(const Row& row) { return row.code + kSeparator + row.description; }

void CodeListPicker::SetCodes(const std::vector<std::string>& entries, bool multiple) {
  multiple_ = multiple;
  rows_.clear();
  RemoveAll();
  const size_t n = std::min(entries.size(), kMaxEntries);
  rows_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string& e = entries[i];
    // The split is at the first separator: "A - B - C" gives code "A" and description "B - C". The
    // 3 skipped below is the separator's length.
    const size_t at = e.find(kSeparator);
    if (at == std::string::npos) {
      rows_.push_back({e, std::string()});
    } else {
      rows_.push_back({e.substr(0, at), e.substr(at + 3)});
    }
  }
  Sort(Column::Description);
}

void CodeListPicker::Sort(Column column) {
  std::stable_sort(rows_.begin(), rows_.end(), [column](const Row& a, const Row& b) {
    return column == Column::Code ? BeforeNoCase(a.code, b.code) : BeforeNoCase(a.description, b.description);
  });
}

int CodeListPicker::FindCode(const std::string& prefix, const std::string& headerCode) const {
  if (prefix.empty()) return -1;
  if (StartsWith(headerCode, prefix)) return 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (StartsWith(rows_[i].code, prefix)) return static_cast<int>(i) + 1;
  }
  return -1;
}

int CodeListPicker::FindDescription(const std::string& prefix) const {
  if (prefix.empty()) return -1;
  const std::string lower = platform::LowerWin1252(prefix);
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (StartsWith(platform::LowerWin1252(rows_[i].description), lower)) return static_cast<int>(i) + 1;
  }
  return -1;
}

CodeListPicker::AddResult CodeListPicker::Add(int gridRow, int* position) {
  if (gridRow < 1 || gridRow > static_cast<int>(rows_.size())) return AddResult::NoRow;
  if (!listEntries_.empty() && !multiple_) return AddResult::OnlyOne;
  const Row& row = rows_[static_cast<size_t>(gridRow - 1)];
  const std::string text = EntryText(row);
  const std::string upper = platform::UpperWin1252(text);
  for (const std::string& e : listEntries_) {
    // A prefix test, not equality: with "A - Arts" listed, the row "A - Art" counts as already
    // there.
    if (StartsWith(platform::UpperWin1252(e), upper)) return AddResult::AlreadyThere;
  }
  // After the entries that sort equal to it, as a sorted list box places a new entry.
  auto at = std::upper_bound(listEntries_.begin(), listEntries_.end(), text, BeforeNoCase);
  // Taken before the insert, which may invalidate the iterator; the same index then keeps chosen_
  // in step.
  const auto index = at - listEntries_.begin();
  listEntries_.insert(at, text);
  chosen_.insert(chosen_.begin() + index, row.code);
  if (position) *position = static_cast<int>(index);
  return AddResult::Added;
}

bool CodeListPicker::Remove(int position) {
  if (position < 0 || position >= static_cast<int>(listEntries_.size())) return false;
  listEntries_.erase(listEntries_.begin() + position);
  chosen_.erase(chosen_.begin() + position);
  return true;
}

void CodeListPicker::RemoveAll() {
  listEntries_.clear();
  chosen_.clear();
}

void CodeListPicker::Accept(int gridRow) {
  // Add's result is dropped: on the header row nothing is added and the choice stays empty.
  if (chosen_.empty()) Add(gridRow);
}
