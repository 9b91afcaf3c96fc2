#pragma once
// One run of the MARC export without widgets: a range of a catalogue's records, optionally only
// those whose date field is after (or not after) a given date, written as ISO 2709 (B + ".mrc") or
// MARCXML (B + ".xml") from the output base B; the previous output kept as its name + ".bkp"; the
// run recorded in the catalogue's settings file; the output packed into B + ".zip" when at least
// one record was exported.
//
// The catalogue is opened afresh (its master file only) and read without locks. A record that
// reads, or reads as locked by another holder (the one open in a record editor), is exported; a
// deleted one is passed over; a record that cannot be read or that the writer refuses is left out
// and counted as skipped. The output file is emptied when it is opened; a failed write ends the
// run with the file named, and the run is then neither recorded nor packed, so that the next
// export by date misses nothing.
#include <functional>
#include <string>

#include "marc/iso2709_writer.h"
#include "marc/zip_archive.h"

struct MarcExportRequest {
  std::string catalogue;     // database folder + name, Windows form
  std::string settingsFile;  // the catalogue's quorvel\quorvel2.cip
  std::string gizmodFolder;  // GIZMOD= (ending with its separator); empty: no character map
  int from = 0, to = 0;      // the MFN range
  std::string date;          // "" exports every record of the range
  int dateMode = 0;          // export_rules::PassesDateFilter
  std::string dateTag;       // the date field's tag as text ("005")
  std::string outputBase;    // the path without its ending
  // The writer's choices (the leader base, the combos, the separators, the map and MARC-XML
  // flags); the character map is loaded by the run.
  MarcExportChoices choices;
};

struct MarcExportOutcome {
  enum class Status {
    Exported,      // the range went through (nothing exported counts)
    BadRange,      // outside 1..last or from above to: nothing done
    BackupFailed,  // the previous output could not become the .bkp: nothing done
    OpenFailed,    // the output file could not be created or emptied
    WriteFailed,   // a write to the output file failed: the run stopped there
  };
  Status status = Status::Exported;
  int exported = 0;
  int skipped = 0;        // unreadable or refused by the writer
  int last = 0;           // the catalogue's last MFN
  std::string output;     // B + ".mrc" or ".xml"
  std::string problem;    // the system's reason for a failed open or write
  bool recorded = false;  // the settings file got the time stamp and tag
  ZipResult archive;      // NothingToPack when no record was exported or the run failed
  std::string archivePath;  // B + ".zip" when packing was tried
};

class MarcExport {
 public:
  using Progress = std::function<void(int percent)>;  // 1..100, called as the figure moves
  using Timestamp = std::function<std::string()>;     // the time stamp the run records

  static std::string OutputPath(const std::string& base, bool marcXml) { return base + (marcXml ? ".xml" : ".mrc"); }
  static std::string BackupPath(const std::string& output) { return output + ".bkp"; }
  static std::string ArchivePath(const std::string& base) { return base + ".zip"; }

  void SetProgress(Progress progress) { progress_ = std::move(progress); }
  // Called just before the archive is made.
  void SetBeforePacking(std::function<void()> beforePacking) { beforePacking_ = std::move(beforePacking); }

  MarcExportOutcome Run(MarcExportRequest request, const Timestamp& timestamp);

 private:
  // Packs the output into B + ".zip".
  void ZipOutput(const MarcExportRequest& request, MarcExportOutcome& outcome);

  Progress progress_;
  std::function<void()> beforePacking_;
};
