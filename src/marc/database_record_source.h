#pragma once
// A MarcRecordSource over the current record (slot 0) of a CTyxoDatabase: what the export's
// writer reads from the catalogue.
//
// The sort and the dump go through the database object (the dump raw, in the database code page;
// the writer turns it into Windows text itself). The database object's field reads convert to
// Windows text, but the writer wants the leader-position fields raw and needs the engine's
// directory, which the object does not offer, so those two reads go to the engine on the
// object's space.
#include <vector>

#include "db/database.h"
#include "marc/marc_record_source.h"

class DatabaseRecordSource final : public MarcRecordSource {
 public:
  // The engine's dump buffer: 32768 bytes, of which the text may use 32767.
  static constexpr int kDumpBufferSize = 32768;

  // The object must outlive the source; the source works on whatever record it holds.
  explicit DatabaseRecordSource(CTyxoDatabase& database);

  void SortFields() override;
  // nullopt when the engine cannot dump the record, a record too long for the buffer included
  // (the engine never cuts a dump).
  std::optional<std::string> Dump() override;
  // Empty when the record's leader cannot be read.
  std::vector<MarcDirectoryEntry> Directory() override;
  int GetFieldRaw(int tag, int occurrence, std::string& text, int bufferSize) override;

 private:
  CTyxoDatabase& database_;
  std::vector<char> buffer_;  // the dump buffer, kept from record to record
};
