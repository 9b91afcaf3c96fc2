#pragma once
// File operations on Windows-form paths (resolved through ResolvePath).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

bool FileExists(std::string_view winPath);    // a file, not a folder
bool FolderExists(std::string_view winPath);
// -1 when missing or a folder.
std::int64_t FileSize(std::string_view winPath);

// Copies over an existing target in place (the target keeps its inode, so open readers see the
// new bytes); the data is flushed before it returns.
bool CopyFileOverwrite(std::string_view fromWin, std::string_view toWin);
bool DeleteFile(std::string_view winPath);
bool RenameFile(std::string_view fromWin, std::string_view toWin);
bool CreateFolder(std::string_view winPath);
bool RemoveEmptyFolder(std::string_view winPath);

// Reads at most maxBytes of a file (all of it by default). Opening a folder fails.
bool ReadFile(std::string_view winPath, std::string& out, std::size_t maxBytes = SIZE_MAX);
// The same for files named by a user ("@" + path): false for anything but a regular file (a
// FIFO, a device or a socket would block or never end), which is not even opened for reading.
bool ReadRegularFile(std::string_view winPath, std::string& out, std::size_t maxBytes = SIZE_MAX);
// Writes a whole file through a temporary file renamed over it, so a failure leaves the old one.
bool WriteFileReplace(std::string_view winPath, std::string_view data);
// Appends text under an exclusive lock (concurrent writers never interleave), flushed.
bool AppendLocked(std::string_view winPath, std::string_view text);

// Host path for creating a file: the resolved path, with the parents matched without case.
// Empty when the drive is not mapped.
std::string HostPathForCreate(std::string_view winPath);

}  // namespace platform
