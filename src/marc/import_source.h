#pragma once
// What the import dialog's text box holds: nothing, ISO 2709 records pasted into it, or the path
// of a file to import.
//
// Text of more than five characters counts as pasted records when the record length its first
// five characters give (read like atoi) points at a record terminator 0x1D: at position
// length - 1, or else at length - 3 (records pasted from elsewhere often lost two bytes on the
// way). A position before the text counts as position 0, one at or past its end as no terminator.
// Anything else is a path.
#include <string_view>

enum class ImportSource { Empty, PastedRecords, FilePath };

ImportSource ClassifyImportSource(std::string_view text);
