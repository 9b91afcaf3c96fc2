#pragma once
// What the inverted-file module needs from the rest of the engine: the records of a space's
// master file, and the format language to run the index definition's formats.
#include "engine/index/index_formats.h"
#include "engine/index/record_source.h"
#include "engine/record_source.h"

namespace tyxo {

// The records of the master file a space has open, read by MFN without locks and without
// touching the space's slots; safe to read from several threads at once (the parallel rebuild).
class MasterRecords final : public ix::RecordSource {
 public:
  explicit MasterRecords(int space) : source_(space) {}
  bool Valid() const { return source_.Valid(); }
  int NextMfn() override { return source_.NextMfn(); }
  int Read(int mfn, Record& record) override { return source_.Read(mfn, record); }

 private:
  tyxo::RecordSource source_;
};

// Compiles each line's format with the format language; the formats run in index-definition
// mode (heading mode, a line per occurrence of a selector outside a repeatable group) and may
// run on many threads at once.
ix::IndexFormatCompiler FormatIndexCompiler();

}  // namespace tyxo
