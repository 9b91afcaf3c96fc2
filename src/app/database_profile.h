#pragma once
// Internal to src/app: reading the settings of a database: its profile <name>.par (the database
// folder, key 2=) and the database's own settings file, folder + "quorvel\quorvel2.cip".
#include <string>

#include "app/config.h"

// Reads the profile at parPath into profile and sets config.DB to the database name. A profile
// that cannot be opened is offered through an open-file dialog in the DATA= folder. Returns
// true when the database's master file exists. Shows message table entry 110 for a profile
// without 2=, and the master file's path with entry 117 when the master file is missing; a
// profile that cannot be found or chosen returns false without a message.
bool OpenDatabaseProfile(const std::string& parPath, ProgramConfig& config = Config(),
                         DatabaseProfile& profile = DbProfile());

// The title of a path: the text between its last "\" and the first "." after it.
std::string PathTitle(const std::string& path);
