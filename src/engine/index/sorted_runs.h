#pragma once
// The first step of a full rebuild: the records of one run of MFNs read, their terms extracted
// and sorted, and written to a temporary file as one sorted run, with the records' hashes in a
// second file (the run's bucket). A run's entries are (term, the term's postings of those records in MFN order);
// every kMarkStep-th entry is remembered with its offset, so that a merge can start anywhere
// (the marks are the part of a rebuild's memory that grows with the catalogue: one in 256
// entries keeps them near 5 MiB a million records).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/index/posting_codec.h"
#include "engine/index/record_source.h"
#include "engine/index/spill_files.h"
#include "engine/index/term_extractor.h"

namespace tyxo::ix {

struct SortedRun {
  static constexpr std::size_t kMarkStep = 256;
  int fd = -1;        // the entries
  // The records' bucket: first (MFN, hash) of each record read, ascending, then what the merge
  // adds (merged_terms.h); 12 bytes each.
  int bucketFd = -1;
  std::size_t records = 0;
  std::uint64_t size = 0;
  std::size_t entries = 0;
  std::vector<std::pair<std::string, std::uint64_t>> marks;  // entry kMarkStep * i: term, offset
  int status = 0;
  std::string error;

  SortedRun() = default;
  SortedRun(const SortedRun&) = delete;
  SortedRun& operator=(const SortedRun&) = delete;
  SortedRun(SortedRun&&) = default;
  ~SortedRun();

  // The offset of the first entry that may hold `term` or a later one.
  std::uint64_t StartFor(std::string_view term) const;
};

// Builds the run of MFNs first..last as files run.<n> and bucket.<n> of the folder.
void BuildRun(RecordSource& source, const TermExtractor& extractor, int first, int last, const SpillFolder& folder,
              int n, SortedRun& out);

// Reads the entries of a run from an offset.
class RunCursor {
 public:
  RunCursor(const SortedRun& run, std::uint64_t from) : reader_(run.fd, from, run.size) {}
  // The next entry; false at the end. Throws IndexError when the file is damaged.
  bool Next();
  const std::string& Term() const { return term_; }
  // The postings, packed as posting_codec.h's blocks (MFNs from 0).
  const std::string& Postings() const { return postings_; }

 private:
  SpillReader reader_;
  std::string term_, postings_;
};

}  // namespace tyxo::ix
