#pragma once
// Packs one file into a zip archive of its own: a standard zip file with one entry, deflated,
// named like the file without its folder and carrying the file's own modification time. An
// existing archive of that name is replaced.
//
// Every step of the zip writer is checked. An archive that could not be made whole is deleted
// (it would otherwise pass for the packed file), and the reason is given; the packed file is never
// touched.
#include <string>

struct ZipResult {
  enum class Outcome { Made, NothingToPack, Failed };
  Outcome outcome = Outcome::NothingToPack;
  std::string problem;  // why the archive was not made; empty otherwise
  bool Made() const { return outcome == Outcome::Made; }
};

// Both paths are Windows paths; either empty: nothing is done.
ZipResult ZipFile(const std::string& zipPath, const std::string& filePath);
