#pragma once
// Internal to src/engine: the seam to the master file: where indexing reads records.
#include "engine/record.h"

namespace tyxo::ix {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next MFN to be handed out (records are 1 .. NextMfn() - 1), or a negative status.
  virtual int NextMfn() = 0;
  // Reads record `mfn` into `record`. Returns 0 for an active record, kDeleted (-603) for a
  // logically deleted or never written one, kNoSuchMfn (-600) outside 1 .. NextMfn() - 1, or
  // another negative status on failure. Called from several threads at once during a full
  // reindex.
  virtual int Read(int mfn, Record& record) = 0;
};

}  // namespace tyxo::ix
