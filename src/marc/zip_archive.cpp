/*
 * Streams one file into a new archive through ArchiveWriter, which remembers the first step that
 * failed and turns the later writes into no-ops. The caller can therefore run the steps in a row
 * and ask once, through Finish, whether the archive is whole. When it is not, the remembered
 * problem goes into the result and the archive file is deleted.
 */
#include "marc/zip_archive.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "marc/export_rules.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr unsigned long kUtf8NameFlag = 1u << 11;  // general purpose bit 11: the name is UTF-8
// The plain zip size fields have 32 bits and keep the all-ones value as the zip64 mark, so
// 4294967295 bytes already need zip64.
constexpr std::uint64_t kZip64From = 0xFFFFFFFFull;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// tm_year counts from 1900, so 2024 arrives as 124 and is passed on as 2024; the month stays 0 to
// 11, as minizip expects.
zip_fileinfo InfoFor(const struct stat& st) {
  zip_fileinfo info{};
  std::tm local{};
  const std::time_t when = st.st_mtime;
  localtime_r(&when, &local);
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return info;
}

// The archive written step by step; the first step that fails gives the problem.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(const std::string& hostPath) : zip_(zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE)) {
    if (!zip_) problem_ = "it could not be created";
  }
  // Closes the archive only when Finish has not done so.
  ~ArchiveWriter() {
    if (zip_) zipClose(zip_, nullptr);
  }
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool Ok() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  // The name comes as Windows-1252. A pure ASCII name is the same in UTF-8 and needs no flag; any
  // other is converted and flagged, so that byte 0xE9 is stored as C3 A9. zip64 has to be chosen
  // here because the entry's header is written before its data.
  void OpenEntry(const std::string& name, const zip_fileinfo& info, bool zip64) {
    if (!Ok()) return;
    bool ascii = true;
    for (unsigned char c : name) ascii = ascii && c < 0x80;
    const std::string stored = ascii ? name : platform::Win1252ToUtf8(name);
    Check(zipOpenNewFileInZip4_64(zip_, stored.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                  nullptr, 0, 0, ascii ? 0 : kUtf8NameFlag, zip64 ? 1 : 0),
          "its entry could not be started");
    entryOpen_ = Ok();
  }
  void Write(const char* data, std::size_t size) {
    if (Ok()) Check(zipWriteInFileInZip(zip_, data, static_cast<unsigned>(size)), "it could not be written");
  }
  void Fail(std::string problem) {
    if (Ok()) problem_ = std::move(problem);
  }
  // Closes the entry and the archive; false when either fails.
  bool Finish() {
    // An open entry is closed even after a failed write, since it has to be completed before the
    // archive is.
    if (entryOpen_) {
      entryOpen_ = false;
      Check(zipCloseFileInZip(zip_), "its entry could not be completed");
    }
    if (zip_) {
      const int rc = zipClose(zip_, nullptr);
      // zipClose frees the handle whatever it returns, so it is cleared to keep the destructor
      // from closing it again.
      zip_ = nullptr;
      Check(rc, "it could not be completed");
    }
    return Ok();
  }

 private:
  void Check(int rc, const char* problem) {
    // Later failures are often consequences of the first, so they do not replace its text.
    if (rc != ZIP_OK && Ok()) problem_ = problem;
  }

  zipFile zip_;
  bool entryOpen_ = false;
  std::string problem_;
};

}  // namespace

ZipResult ZipFile(const std::string& zipPath, const std::string& filePath) {
  ZipResult result;
  if (zipPath.empty() || filePath.empty()) return result;
  result.outcome = ZipResult::Outcome::Failed;
  const std::optional<std::string> fileHost = platform::ResolvePath(filePath);
  const std::string zipHost = platform::HostPathForCreate(zipPath);
  if (zipHost.empty()) {
    result.problem = "its folder does not exist";
    return result;
  }
  std::unique_ptr<std::FILE, FileCloser> in(fileHost ? std::fopen(fileHost->c_str(), "rb") : nullptr);
  struct stat st {};
  // The open file itself is examined, so the size and time in the entry belong to the file being
  // read, even if its name is given to another meanwhile.
  if (!in || ::fstat(fileno(in.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.problem = "the exported file could not be read";
    platform::DeleteFile(zipPath);
    return result;
  }
  {
    ArchiveWriter archive(zipHost);
    archive.OpenEntry(export_rules::FileNameOf(filePath), InfoFor(st),
                      static_cast<std::uint64_t>(st.st_size) >= kZip64From);
    std::vector<char> buffer(kChunk);
    while (archive.Ok()) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
      if (got > 0) archive.Write(buffer.data(), got);
      // A short count means the end or an error, and only ferror tells them apart. A file of
      // exactly 1 MiB takes a second read, which returns 0.
      if (got < buffer.size()) {
        if (std::ferror(in.get())) archive.Fail("the exported file could not be read");
        break;
      }
    }
    if (archive.Finish()) {
      result.outcome = ZipResult::Outcome::Made;
      return result;
    }
    result.problem = archive.Problem();
  }
  platform::DeleteFile(zipPath);
  return result;
}
