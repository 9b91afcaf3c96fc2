#pragma once
// Internal to src/app: reading the program's settings at start-up and writing the language and the
// recent databases back into quorvel.cip.
#include "app/config.h"

// Fills config from quorvel.cip in the working directory and, when its 0= key asks for a
// personal profile, from the profile named at the start-up prompt (a second pass with the same
// keys). A missing file is offered through an open-file dialog; a chosen file that cannot be
// opened ends the process with exit code -1. Returns false when the configuration cannot be
// used: problem is then empty when the dialog or the start-up prompt was cancelled, and
// otherwise names the settings file and what is wrong with it (it exists but cannot be read, it
// is empty, DATA=, MENU= or MSG= is missing). Nothing is shown here. On success the code-page
// table files (106=, 107=) are handed to the code-page layer.
bool ReadConfiguration(ProgramConfig& config, StartupProfile& startup, std::string* problem = nullptr);

// Writes LANG= and the five recent slots into program folder + "\quorvel.cip". The rest of the
// file is kept as it is: the LANG= value is replaced on its line (or a LANG= line is added),
// the old 1001= to 1005= lines are removed and the slots that are set are added at the end,
// with the file's own line ends; the file is replaced through a temporary file. Does nothing
// when the file is not there.
void SaveConfiguration(const ProgramConfig& config = Config());
