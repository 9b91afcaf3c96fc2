#pragma once
// The case tools of the record view: lower, upper, sentence, title and toggle case of the part of
// a text between two character positions. Letters follow the Windows-1252 rules, one byte for one
// byte, so a text never changes its length (no letter becomes two).
#include <string>
#include <string_view>

namespace text_case {

enum class Tool { Lower, Upper, Sentence, Title, Toggle };

// The selected part transformed: sentence case is lower case with the first character upper;
// title case is that plus upper case after every blank, ".", ",", ";", "-" or ":" inside the
// part; toggle case inverts each letter's case.
std::string Transform(Tool tool, std::string_view part);

// The text with [start, end) transformed; the bounds are kept inside the text and in order, and
// an empty selection leaves the text as it is.
std::string ApplyToSelection(Tool tool, std::string_view text, int start, int end);

}  // namespace text_case
