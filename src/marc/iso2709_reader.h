#pragma once
// The ISO 2709 reader: one MARC exchange record in, its TaggedRecordText out.
//
// The leader becomes the group of `leaderTag` (copied unchanged, at most 24 characters); each
// 12-character directory entry becomes "<" + tag + ">" + content + "</" + tag + ">" in directory
// order, the tag's three characters kept as they stand. In content 0x1F becomes "^", "<" becomes
// "[" and ">" becomes "]" (the same two replacements are made in tags, so no tag can open a group
// of its own). No character-set conversion is made.
//
// Nothing of the leader is interpreted: the directory runs from position 24 to the first 0x1E of
// the text, the data area starts right after that terminator. Numbers are read like atoi (blanks,
// an optional sign, the leading digits); substrings are clamped to the text, so a damaged record
// never makes the reader look outside its input. The contents of one record together never
// exceed the length of the input, so overlapping directory entries cannot inflate the output.
// The caller splits its input at 0x1D and passes each record without it.
#include <string>
#include <string_view>

std::string Iso2709ToFieldText(std::string_view record, std::string_view leaderTag);
