/*
 * Carries out file operations on Windows paths by resolving each to a host path and calling POSIX
 * on that. An unresolved path becomes an empty string, which the operations report as failure, by
 * false or -1. The three writers differ in what a failure leaves behind: copying overwrites the
 * target in place, replacing swaps in a finished temporary file, and appending adds to the end
 * under a lock.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "paths.h"

namespace platform {
namespace {

std::string Host(std::string_view win) {
  auto h = ResolvePath(win);
  return h ? *h : std::string();
}

// write() may take fewer bytes than offered: if 4096 of 65536 are taken, the next turn offers the
// remaining 61440.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string HostPathForCreate(std::string_view winPath) { return Host(winPath); }

bool FileExists(std::string_view winPath) {
  std::string h = Host(winPath);
  struct stat st;
  return !h.empty() && ::stat(h.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view winPath) {
  std::string h = Host(winPath);
  struct stat st;
  return !h.empty() && ::stat(h.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty file gives 0, so -1 is left to mean that there is no regular file.
std::int64_t FileSize(std::string_view winPath) {
  std::string h = Host(winPath);
  struct stat st;
  if (h.empty() || ::stat(h.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

bool CopyFileOverwrite(std::string_view fromWin, std::string_view toWin) {
  std::string from = Host(fromWin), to = Host(toWin);
  if (from.empty() || to.empty()) return false;
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  // Opened without O_TRUNC, so a file copied onto itself still has its bytes to read. A failed
  // copy can leave the target partly overwritten.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[1 << 16];
  off_t total = 0;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    total += n;
  }
  // Cuts off what a longer old file leaves behind: 10 bytes copied over 25 would otherwise keep
  // the last 15.
  if (ok && ::ftruncate(out, total) != 0) ok = false;
  if (ok && ::fsync(out) != 0) ok = false;
  ::close(out);
  ::close(in);
  return ok;
}

bool DeleteFile(std::string_view winPath) {
  std::string h = Host(winPath);
  struct stat st;
  if (h.empty() || ::stat(h.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(h.c_str()) == 0;
}

bool RenameFile(std::string_view fromWin, std::string_view toWin) {
  std::string from = Host(fromWin), to = Host(toWin);
  return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateFolder(std::string_view winPath) {
  // Trailing slashes are dropped, but a lone "/" is kept.
  std::string h = Host(winPath);
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return !h.empty() && ::mkdir(h.c_str(), 0755) == 0;
}

bool RemoveEmptyFolder(std::string_view winPath) {
  std::string h = Host(winPath);
  // rmdir itself refuses a folder that still has entries.
  return !h.empty() && ::rmdir(h.c_str()) == 0;
}

namespace {

// Takes over fd and closes it on both ways out. The limit counts what out holds, so callers clear
// it first. With maxBytes 100000 the reads ask for at most 65536 and then 34464 bytes; a longer
// file is cut there and still counts as success.
bool ReadOpened(int fd, std::string& out, std::size_t maxBytes) {
  char buf[1 << 16];
  while (out.size() < maxBytes) {
    size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

bool ReadFile(std::string_view winPath, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::string h = Host(winPath);
  if (h.empty()) return false;
  int fd = ::open(h.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Only folders are refused here, so opening a FIFO can wait for its writer, unlike in
  // ReadRegularFile.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  return ReadOpened(fd, out, maxBytes);
}

bool ReadRegularFile(std::string_view winPath, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::string h = Host(winPath);
  if (h.empty()) return false;
  // Not blocking in open() on a FIFO without a writer.
  int fd = ::open(h.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // O_NONBLOCK was wanted for the open alone; F_SETFL with 0 clears it before the reading starts.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return false;
  }
  return ReadOpened(fd, out, maxBytes);
}

bool WriteFileReplace(std::string_view winPath, std::string_view data) {
  std::string h = Host(winPath);
  if (h.empty()) return false;
  // The temporary file lies in the target's folder, so rename stays within one file system and
  // replaces the target in one step: other programs find the old content or the new, never a part.
  std::string tmp = h + ".tmp~";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st;
  // The rename puts the temporary file's permissions in place, so an existing target's are copied
  // to it first.
  if (::stat(h.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  // The data is synced before the rename, so that a crash does not leave the name on a file whose
  // content never reached the disk.
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when writing failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), h.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// O_APPEND puts each write at the current end, and the lock keeps a text that needs several writes
// in one piece among writers that take the same lock. The call waits until the lock is free.
bool AppendLocked(std::string_view winPath, std::string_view text) {
  std::string h = Host(winPath);
  if (h.empty()) return false;
  int fd = ::open(h.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX) == 0;
  ok = ok && WriteAll(fd, text.data(), text.size()) && ::fdatasync(fd) == 0;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return ok;
}

}  // namespace platform
