#pragma once
// ImportFdtTextFile: builds a catalogue's field definition table from its field definition text
// file (FdtTextFile), one record per definition line in line order, when the field definition
// editor opens on a catalogue that has no table yet.
//
// The whole file is read, in the database code page. A file that cannot be read is named after
// message table entry 201; a table that cannot be created, or a definition that cannot be
// written, is reported with the engine's code and what was made of the table is deleted. In
// either case the `quorvel` folder beside the text file goes when it is empty, and the result is
// false: the editor then ends with Cancel.
// Internal to src/defs.
#include <string>

// Both paths in Windows form: the text file and the table (folder + "quorvel\fdt21.mst").
bool ImportFdtTextFile(const std::string& sourcePath, const std::string& tablePath);
