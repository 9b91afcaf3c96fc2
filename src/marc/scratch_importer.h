#pragma once
// CScratchImporter: reads ISO 2709 records, pasted into the import dialog or from a file, into
// the scratch database. Each record is turned into tagged text by the ISO 2709 reader (its leader
// in field 3000), passed through the character map when one is given, and added without a lock.
//
// A file is read piece by piece, so its size does not matter; only the record being assembled is
// held. What the splitter drops (fillers between records, an unfinished last record) is not
// counted. A piece without the shape of an ISO 2709 record and a record too long for one are
// rejected; a record the database refuses has failed; neither is counted as imported.
//
// While it reads, the importer reports its counts to the progress function (when set) every time
// the interval has passed since the last report, and once at the end.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "marc/gizmo_pair.h"

class CScratchDatabase;

struct ImportCounts {
  int imported = 0;  // added to the scratch database
  int rejected = 0;  // not ISO 2709 records, or too long for one
  int failed = 0;    // could not be added
};

class CScratchImporter {
 public:
  using Progress = std::function<void(const ImportCounts&)>;

  // characterMap null or empty: records are stored as the reader made them.
  CScratchImporter(CScratchDatabase& scratch, const std::vector<GizmoPair>* characterMap);

  void SetProgress(Progress progress, std::chrono::milliseconds interval);

  // Records pasted as text: each ends at its 0x1D.
  void ImportPasted(std::string_view text);
  // A file given by its Windows path; false, with nothing imported, when it is not a regular
  // file that can be opened for reading.
  bool ImportFile(const std::string& winPath);

  const ImportCounts& Counts() const { return counts_; }

  // One record without its terminator.
  void ImportRecord(std::string_view record);

 private:
  void Report(bool last);

  CScratchDatabase& scratch_;
  const std::vector<GizmoPair>* map_;
  Progress progress_;
  std::chrono::milliseconds interval_{1000};
  std::chrono::steady_clock::time_point lastReport_;
  ImportCounts counts_;
};

// The progress text of an import: the count of records read + " " + recordsRead (the message
// table's words), then how many were rejected or failed, when any.
std::string ImportStatusText(const ImportCounts& counts, const std::string& recordsRead);
