/*
 * Small functions on numbers and text that keep no state between calls.
 */
#include "marc/export_rules.h"

#include <array>

namespace export_rules {

// An empty database, with last 0, has no valid range.
bool ValidRange(int from, int to, int last) { return from >= 1 && from <= to && to <= last; }

bool PassesDateFilter(std::string_view date, int mode, bool fieldPresent, std::string_view value) {
  if (date.empty()) return true;
  if (!fieldPresent) return mode != kChangedAfter;
  // Byte order matches date order when both texts put the year first in fixed widths: "20240105"
  // sorts after "20231231". A longer value with the same beginning also sorts after, as
  // "20240105120000" does after "20240105".
  const bool after = value.compare(date) > 0;
  return mode == kChangedAfter ? after : !after;
}

std::string BaseOfChosenFile(std::string path) {
  static constexpr std::array<std::string_view, 3> kEndings = {".mrc", ".xml", ".zip"};
  if (path.size() < 4) return path;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view ending : kEndings)
    if (end == ending) return path.substr(0, path.size() - 4);
  return path;
}

std::string TagOfFieldItem(std::string_view item) {
  return std::string(item.substr(0, item.find(" - ")));
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace export_rules
