/*
 * Writes and reads back a rebuild's temporary files through small buffers, throwing IndexError
 * when a system call fails. SpillWriter appends at the descriptor's file position, while
 * SpillReader and ReadAll use pread and leave that position alone. Nothing flushes a SpillWriter
 * on destruction, so Flush must run before its last bytes can be read.
 */
#include "engine/index/spill_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/index/index_status.h"

namespace tyxo::ix {
namespace {

[[noreturn]] void Failed(const std::string& what) {
  throw IndexError(kIoError, "the rebuild's temporary files: " + what + ": " + std::strerror(errno));
}

}  // namespace

SpillFolder::SpillFolder(const std::string& ixHostPath) : path_(PathFor(ixHostPath)) {
  std::error_code ec;
  // A folder that does not exist is no error here, so a first rebuild passes too.
  std::filesystem::remove_all(path_, ec);
  if (ec) throw IndexError(kIoError, "cannot remove " + path_ + ": " + ec.message());
  if (::mkdir(path_.c_str(), 0700) != 0) Failed("cannot create " + path_);
}

// Uses the error_code form because a destructor must not throw. Descriptors from Create are not
// closed here.
SpillFolder::~SpillFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int SpillFolder::Create(const std::string& name) const {
  const std::string file = path_ + "/" + name;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Failed("cannot create " + file);
  return fd;
}

void AppendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Failed("cannot write");
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string ReadAll(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Failed("cannot read");
  std::string out(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Failed("cannot read");
    got += static_cast<size_t>(n);
  }
  return out;
}

// Buffered bytes are flushed before a large piece is written directly, which keeps the file in
// call order. With a capacity of 65536, a piece of 70000 bytes bypasses the buffer.
void SpillWriter::Append(std::string_view bytes) {
  if (buf_.size() + bytes.size() > buf_.capacity()) Flush();
  if (bytes.size() >= buf_.capacity()) {
    AppendAll(fd_, bytes);
    written_ += bytes.size();
    return;
  }
  buf_.append(bytes);
}

void SpillWriter::Varint(std::uint64_t v) {
  // Ten groups of 7 bits cover 64 bits. For example, 300 becomes AC 02.
  char tmp[10];
  int n = 0;
  while (v >= 0x80) {
    tmp[n++] = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  tmp[n++] = static_cast<char>(v);
  Append(std::string_view(tmp, static_cast<size_t>(n)));
}

void SpillWriter::Flush() {
  AppendAll(fd_, buf_);
  written_ += buf_.size();
  buf_.clear();
}

// Drops the consumed bytes, keeps the unread ones and appends the next block. pos_ is the file
// offset just after the buffered bytes, which Offset() relies on.
bool SpillReader::Fill() {
  buf_.erase(0, at_);
  at_ = 0;
  if (pos_ >= end_) return false;
  const size_t want = static_cast<size_t>(std::min<std::uint64_t>(size_, end_ - pos_));
  const size_t old = buf_.size();
  buf_.resize(old + want);
  ssize_t n;
  do {
    n = ::pread(fd_, buf_.data() + old, want, static_cast<off_t>(pos_));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    buf_.resize(old);
    if (n < 0) Failed("cannot read");
    pos_ = end_;
    return false;
  }
  buf_.resize(old + static_cast<size_t>(n));
  pos_ += static_cast<std::uint64_t>(n);
  return true;
}

// False means that the range ended, even in mid-number, or that ten bytes all had the continuation
// bit. Ask AtEnd first to tell a finished range from a cut one.
bool SpillReader::Varint(std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at_ == buf_.size() && !Fill()) return false;
    unsigned char b = static_cast<unsigned char>(buf_[at_++]);
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Fill repeats until n bytes are buffered, so n may exceed the block size. On false, out is
// unchanged.
bool SpillReader::Read(std::size_t n, std::string& out) {
  while (buf_.size() - at_ < n)
    if (!Fill()) return false;
  out.assign(buf_, at_, n);
  at_ += n;
  return true;
}

}  // namespace tyxo::ix
