#pragma once
// The small rules of the MARC export: which MFN ranges it takes, which records its date filter
// lets through, the output base a chosen file name gives, the tag of a From Field item, and the
// name of a file inside its folder.
#include <string>
#include <string_view>

namespace export_rules {

// from..to lies within 1..last and from is not above to.
bool ValidRange(int from, int to, int last);

// Date modes of the dialog's combo: 0 exports records whose date field sorts after the date,
// 1 those whose date field does not (and those without it).
inline constexpr int kChangedAfter = 0;

// Whether a record passes the date filter. An empty date lets every record through. Otherwise
// a record without the date field passes only in a mode other than kChangedAfter; with it, mode
// kChangedAfter takes it when its value sorts after the date and any other mode when it does not
// (the two texts compared byte by byte).
bool PassesDateFilter(std::string_view date, int mode, bool fieldPresent, std::string_view value);

// The output base of a chosen file: the path without a final ".mrc", ".xml" or ".zip" (letter case
// not counting), since the export appends its own endings.
std::string BaseOfChosenFile(std::string path);

// The tag of a From Field item ("245 - Title statement"): the text before " - ", all of it when
// there is none.
std::string TagOfFieldItem(std::string_view item);

// The name of a file without its folder: the text after the last "\" or "/".
std::string FileNameOf(std::string_view path);

}  // namespace export_rules
