#pragma once
// Internal to src/marc: the output file of an export, written in large pieces. Opening creates the
// file or empties it; each write and the closing are checked, and the first failure keeps the
// system's reason.
#include <string>
#include <string_view>

class ExportFile {
 public:
  ExportFile() = default;
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // winPath is a Windows path; false when the file cannot be created or emptied.
  bool Open(const std::string& winPath);
  // The whole of data, or false.
  bool Write(std::string_view data);
  // Flushes and closes; false when that fails or an earlier write failed.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Problem() const { return problem_; }

 private:
  void Fail(const char* step);

  int fd_ = -1;
  bool failed_ = false;
  std::string problem_;
};
