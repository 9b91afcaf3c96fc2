#pragma once
// Windows paths of the configuration files resolved to host paths.
//
// Everything above this layer keeps and compares Windows-form paths ("C:\Temp\", "\cat\data\",
// "..\db\"); they become host paths only when a file is opened or created:
//  - "\" becomes "/" (a path may mix both separators);
//  - a drive letter X: maps to the folder named by QUORVEL_DRIVE_X; unset, C: maps to the
//    per-user folder $XDG_DATA_HOME/quorvel/drive_c (made with mode 0700) and Z: to "/";
//    other letters are unmapped and such paths do not resolve;
//  - a path starting with "/" is a host path; one starting with "\" takes the drive of the
//    working directory; any other is relative to the working directory;
//  - when the exact host path is missing, each component is matched without regard to case
//    (Windows-1252 rules), the parents of a file about to be created too.
// Windows text is Windows-1252, host names UTF-8: the resolver converts between them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Host path for a Windows path, or nullopt when its drive is not mapped.
std::optional<std::string> ResolvePath(std::string_view winPath);

// Host folder a drive letter maps to, or nullopt.
std::optional<std::string> DriveFolder(char letter);

// The working directory in Windows form: under a mapped drive's folder that drive plus the rest,
// otherwise "Z:" plus the host path; always with "\" separators and no trailing "\".
std::string WorkingDirectoryWindows();

// A host path in Windows form (as above).
std::string HostToWindows(std::string_view hostPath);

// Names (Windows-1252) of the files in a folder that match a pattern with "*" and "?",
// compared without regard to case. Sub-folders are not listed. Sorted by name.
std::vector<std::string> ListFolder(std::string_view winFolder, std::string_view pattern);

// Wildcard match without regard to case (Windows-1252).
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
