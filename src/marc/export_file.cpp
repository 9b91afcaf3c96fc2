/*
 * Writes an export to a POSIX descriptor. Open, Write and Close share fd_ and failed_: the first
 * failure sets failed_, after which Write refuses data, while Close still releases the descriptor
 * but returns false.
 */
#include "marc/export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

ExportFile::~ExportFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ExportFile::Fail(const char* step) {
  failed_ = true;
  if (problem_.empty()) problem_ = std::string(step) + ": " + std::strerror(errno);
}

bool ExportFile::Open(const std::string& winPath) {
  Close();
  failed_ = false;
  problem_.clear();
  const std::string host = platform::HostPathForCreate(winPath);
  if (host.empty()) {
    failed_ = true;
    problem_ = "its drive is not mapped";
    return false;
  }
  fd_ = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail("it could not be created");
    return false;
  }
  return true;
}

bool ExportFile::Write(std::string_view data) {
  if (fd_ < 0 || failed_) return false;
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    // A signal came before any byte was written, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 does not set errno, which Fail turns into the reason.
      if (n == 0) errno = EIO;
      Fail("it could not be written");
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ExportFile::Close() {
  if (fd_ < 0) return !failed_;
  // EINVAL means that the target does not support syncing, as with a pipe, and does not count as a
  // failure.
  if (!failed_ && ::fsync(fd_) != 0 && errno != EINVAL) Fail("it could not be written to the disk");
  if (::close(fd_) != 0 && !failed_) Fail("it could not be closed");
  fd_ = -1;
  return !failed_;
}
