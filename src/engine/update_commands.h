#pragma once
// Internal to src/engine: field update commands, applied to a record as a whole: every command is
// checked before any is applied, so a malformed string (kBadCommand) leaves the record as it was.
//   d<tag>         delete every occurrence of the tag
//   d<tag>/<occ>   delete occurrence occ (1-based); the later ones move up
//   d*             delete all fields
//   d.             flag the record as logically deleted
//   a<tag>D...D    add the text between the two delimiters D (the byte after the tag, any byte
//                  but a digit) as a new occurrence at the end; nothing between them adds an
//                  empty occurrence
//   =<mfn>         give the record that MFN (0: a new record that gets the next MFN on writing)
//   s              put the fields in tag order, occurrences of one tag keeping their order
// Letters in either case; blanks, tabs and line ends between commands are ignored. Deleting an
// absent tag or occurrence does nothing. Tags are 1..65535, with leading zeros allowed.
#include <string>
#include <string_view>

#include "engine/record.h"

namespace tyxo {

// 0, or kBadCommand with `error` naming the byte offset where the string went wrong.
int ApplyUpdateCommands(Record& record, std::string_view commands, std::string* error = nullptr);

}  // namespace tyxo
