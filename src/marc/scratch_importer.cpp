/*
 * Runs pasted text or a file's bytes through one splitter, whose callback hands each piece to
 * ImportRecord. That method rejects, stores or fails the piece, counts it and offers the counts to
 * the progress function. Both entry points restart the report interval first and end with a forced
 * report. The counts are not reset between imports, so a second import on the same object adds to
 * them.
 */
#include "marc/scratch_importer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "marc/gizmo_map.h"
#include "marc/iso2709_reader.h"
#include "marc/iso_record_splitter.h"
#include "marc/scratch_database.h"
#include "platform/paths.h"

namespace {

constexpr std::size_t kReadPiece = 1 << 16;

// A regular file opened for reading, closed when the object goes.
class InputFile {
 public:
  explicit InputFile(const std::string& hostPath) {
    struct stat st {};
    // Anything but a regular file (a folder, a FIFO, a device) is refused before it is opened,
    // so the dialog never blocks on it.
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~InputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Bytes read into buffer; 0 at the end or on an error.
  std::size_t Read(char* buffer, std::size_t size) {
    // A signal can interrupt read() before any byte arrives; without the retry, the 0 returned
    // would look like the end of the file.
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return 0;
    }
  }

 private:
  int fd_ = -1;
};

}  // namespace

CScratchImporter::CScratchImporter(CScratchDatabase& scratch, const std::vector<GizmoPair>* characterMap)
    : scratch_(scratch), map_(characterMap) {}

void CScratchImporter::SetProgress(Progress progress, std::chrono::milliseconds interval) {
  progress_ = std::move(progress);
  interval_ = interval;
}

void CScratchImporter::ImportRecord(std::string_view record) {
  if (!HasIso2709Shape(record)) {
    ++counts_.rejected;
  } else {
    std::string text = Iso2709ToFieldText(record, "3000");
    if (map_ && !map_->empty()) text = ApplyGizmoPairs(text, *map_);
    if (scratch_.Add(text) > 0)
      ++counts_.imported;
    else
      ++counts_.failed;
  }
  Report(false);
}

void CScratchImporter::Report(bool last) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  // With an interval of 1000 ms, a record finished 400 ms after the last report is silent and one
  // at 1000 ms reports; the last call skips this test.
  if (!last && now - lastReport_ < interval_) return;
  lastReport_ = now;
  progress_(counts_);
}

void CScratchImporter::ImportPasted(std::string_view text) {
  lastReport_ = std::chrono::steady_clock::now();
  IsoRecordSplitter splitter([this](std::string_view record) { ImportRecord(record); });
  splitter.Feed(text);
  counts_.rejected += splitter.TooLong();
  Report(true);
}

bool CScratchImporter::ImportFile(const std::string& winPath) {
  const std::optional<std::string> host = platform::ResolvePath(winPath);
  if (!host) return false;
  InputFile file(*host);
  if (!file.IsOpen()) return false;
  lastReport_ = std::chrono::steady_clock::now();
  // The part of the splitter's running total already added to the counts: totals of 2 and then 3
  // after two pieces add 2 and then 1.
  int tooLong = 0;
  IsoRecordSplitter splitter([this](std::string_view record) { ImportRecord(record); });
  std::string buffer(kReadPiece, '\0');
  while (const std::size_t n = file.Read(buffer.data(), buffer.size())) {
    splitter.Feed(std::string_view(buffer.data(), n));
    // Records discarded as too long count as soon as they are found.
    counts_.rejected += splitter.TooLong() - tooLong;
    tooLong = splitter.TooLong();
  }
  Report(true);
  return true;
}

// With 12 imported, 2 rejected, none failed and the words "records read": "12 records read, 2
// rejected as not ISO 2709".
std::string ImportStatusText(const ImportCounts& counts, const std::string& recordsRead) {
  std::string text = std::to_string(counts.imported) + " " + recordsRead;
  if (counts.rejected > 0) text += ", " + std::to_string(counts.rejected) + " rejected as not ISO 2709";
  if (counts.failed > 0) text += ", " + std::to_string(counts.failed) + " could not be stored";
  return text;
}
