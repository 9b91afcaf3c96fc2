#pragma once
// A program folder C:\quorvel\ (with its program file) as the working directory, inside a
// temporary drive C:.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "testkit.h"

class Installation {
 public:
  explicit Installation(bool withProgramFile = true) {
    std::filesystem::create_directories(tmp_.DriveC() + "/quorvel");
    if (withProgramFile) tmp_.Write("c/quorvel/quorvel", "#!/bin/sh\n");
    std::filesystem::current_path(tmp_.DriveC() + "/quorvel");
  }

  // Lines joined with their line ends.
  static std::string Lines(std::initializer_list<std::string> lines, const std::string& eol = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + eol;
    return text;
  }

  // Writes a file below drive C: (host path relative to it, "quorvel/quorvel.cip").
  void WriteC(const std::string& relative, const std::string& bytes) const { tmp_.Write("c/" + relative, bytes); }
  std::string ReadC(const std::string& relative) const { return tmp_.Read("c/" + relative); }
  void Cip(const std::string& bytes) const { WriteC("quorvel/quorvel.cip", bytes); }

  const testkit::TempFolder& Temp() const { return tmp_; }

 private:
  testkit::TempFolder tmp_;
};
