/*
 * Hands out the lines of a file as views into one buffer. Next searches the unread bytes for LF
 * and, finding none, has Fill drop the consumed bytes and append a chunk before it searches again.
 * A line longer than a chunk therefore makes the buffer grow until its end is found.
 */
#include "line_reader.h"

#include <cstring>

namespace tyxocli {
namespace {

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

// Moves the unread part to the front and reads one more chunk behind it.
bool LineReader::Fill() {
  if (eof_ || !file_) return false;
  // This shifts the bytes under any view handed out earlier, which is why a line lasts only until
  // the next call.
  buf_.erase(0, pos_);
  pos_ = 0;
  const std::size_t had = buf_.size();
  buf_.resize(had + kChunk);
  const std::size_t got = std::fread(buf_.data() + had, 1, kChunk, file_);
  buf_.resize(had + got);
  if (got < kChunk) {
    eof_ = true;
    failed_ = std::ferror(file_) != 0;
  }
  return got > 0;
}

bool LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* start = buf_.data() + pos_;
    const std::size_t left = buf_.size() - pos_;
    if (const void* lf = left ? std::memchr(start, '\n', left) : nullptr) {
      const auto n = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      line = std::string_view(start, n);
      pos_ += n + 1;
      return true;
    }
    if (!Fill()) {
      // After a read error the unfinished tail is withheld, since it may be a cut line.
      if (failed_ || pos_ >= buf_.size()) return false;
      line = std::string_view(buf_.data() + pos_, buf_.size() - pos_);
      pos_ = buf_.size();
      return true;
    }
  }
}

}  // namespace tyxocli
