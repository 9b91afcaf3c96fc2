#pragma once
// Internal to src/engine: every record of a master file by MFN, for readers that go through a whole
// database (a full reindex). Reads take no locks and leave the space's slots alone; several threads
// may read through one source at once.
#include <memory>

#include "engine/record.h"

namespace tyxo {

class MasterFile;

class RecordSource {
 public:
  // Over the master file the space has open; an empty source (Valid() false) when it has none.
  explicit RecordSource(int space);
  bool Valid() const { return master_ != nullptr; }

  // The MFN the next new record would get (read from the file each time), or a negative status.
  int NextMfn() const;
  // 0, kDeleted (logically deleted or never written; the content is loaded), kNoSuchMfn,
  // kCorrupt or kIoError.
  int Read(int mfn, Record& out) const;

 private:
  std::shared_ptr<MasterFile> master_;
};

}  // namespace tyxo
