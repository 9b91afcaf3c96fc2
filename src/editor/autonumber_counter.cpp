#include "editor/autonumber_counter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "db/database.h"
#include "platform/decimal.h"
#include "platform/paths.h"
#include "platform/prompts.h"

namespace {

// At most this much of the file is read: a number and whatever follows it.
constexpr std::size_t kReadBytes = 31;
// Numbers of more digits would overflow when the next one is computed.
constexpr std::size_t kMaxDigits = 18;

bool WriteAllAt(int fd, const std::string& text, off_t offset) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadStart(int fd) {
  char buffer[kReadBytes];
  std::size_t have = 0;
  while (have < kReadBytes) {
    const ssize_t n = ::pread(fd, buffer + have, kReadBytes - have, static_cast<off_t>(have));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  return std::string(buffer, have);
}

// The number the text begins with (blanks before it skipped), or nullopt.
std::optional<long long> LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t first = i;
  const std::optional<long long> value = platform::ReadDigits(text, i);
  if (i - first > kMaxDigits) return std::nullopt;  // more digits than a counter holds
  return value;
}

bool LockWithin(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A file next to `host` that no one else uses, created empty; -1 when none can be made.
int CreateScratch(const std::string& host, std::string& scratch) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    scratch = host + ".new" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

AutonumberCounterFile::AutonumberCounterFile(std::string winPath, std::chrono::milliseconds lockWait)
    : path_(std::move(winPath)), lockWait_(lockWait) {}

std::optional<long long> AutonumberCounterFile::Take() {
  const std::optional<std::string> host = platform::ResolvePath(path_);
  if (!host || host->empty()) return std::nullopt;
  // A file that appears between a failed open and our create is opened on the next round.
  for (int round = 0; round < 3; ++round) {
    const int fd = ::open(host->c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      std::optional<long long> number = TakeFromExisting(fd);
      ::close(fd);
      return number;
    }
    if (errno != ENOENT) return std::nullopt;
    bool failed = false;
    if (std::optional<long long> number = CreateHoldingTwo(*host, failed)) return number;
    if (failed) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<long long> AutonumberCounterFile::TakeFromExisting(int fd) {
  if (!LockWithin(fd, lockWait_)) return std::nullopt;
  std::optional<long long> number = LeadingNumber(ReadStart(fd));
  if (number) {
    const std::string next = std::to_string(*number + 1);
    const bool written = WriteAllAt(fd, next, 0) && ::ftruncate(fd, static_cast<off_t>(next.size())) == 0 &&
                         ::fdatasync(fd) == 0;
    // A number whose successor may not have reached the file is never handed out.
    if (!written) number.reset();
  }
  ::flock(fd, LOCK_UN);
  return number;
}

std::optional<long long> AutonumberCounterFile::CreateHoldingTwo(const std::string& host, bool& failed) {
  // The file appears already holding "2": written aside, then linked in under its name, which
  // fails when another workstation created it first.
  std::string scratch;
  const int fd = CreateScratch(host, scratch);
  if (fd < 0) {
    failed = true;
    return std::nullopt;
  }
  const bool written = WriteAllAt(fd, "2", 0) && ::fdatasync(fd) == 0;
  ::close(fd);
  const int linked = written ? ::link(scratch.c_str(), host.c_str()) : -1;
  const int linkError = errno;
  ::unlink(scratch.c_str());
  if (!written) {
    failed = true;
    return std::nullopt;
  }
  if (linked == 0) return 1;
  if (linkError == EEXIST) return std::nullopt;

  // A file system without hard links: create the file itself and fill it under the lock.
  const int direct = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (direct < 0) {
    failed = errno != EEXIST;
    return std::nullopt;
  }
  const bool filled = LockWithin(direct, lockWait_) && WriteAllAt(direct, "2", 0) && ::fdatasync(direct) == 0;
  ::flock(direct, LOCK_UN);
  ::close(direct);
  if (!filled) {
    failed = true;
    return std::nullopt;
  }
  return 1;
}

std::string FormatControlNumber(const std::string& prefix, long long number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return prefix + digits;
}

AutonumberResult AssignAutonumber(CTyxoDatabase& db, const std::string& counterPath, const std::string& prefix,
                                  std::chrono::milliseconds lockWait) {
  if (counterPath.empty()) return AutonumberResult::Off;
  const std::optional<long long> number = AutonumberCounterFile(counterPath, lockWait).Take();
  if (!number) {
    platform::ShowMessage(kAutonumberFileMessage);
    return AutonumberResult::Failed;
  }
  db.DeleteField(1, 0);
  db.AddField(1, FormatControlNumber(prefix, *number));
  return AutonumberResult::Assigned;
}
