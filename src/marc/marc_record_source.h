#pragma once
// What the MARC writer reads off a database's current record. The export works through this
// seam: one implementation sits over a CTyxoDatabase, another over a record held in memory.
#include <optional>
#include <string>
#include <vector>

struct MarcDirectoryEntry {
  int tag = 0;
  int length = 0;  // bytes of the occurrence's content
};

class MarcRecordSource {
 public:
  virtual ~MarcRecordSource() = default;

  // Puts the fields in tag order, occurrences of one tag keeping their order.
  virtual void SortFields() = 0;
  // The record as TaggedRecordText in the database code page (tags without leading zeros);
  // nullopt when the dump fails.
  virtual std::optional<std::string> Dump() = 0;
  // The field occurrences in record order.
  virtual std::vector<MarcDirectoryEntry> Directory() = 0;
  // Occurrence `occurrence` (1-based) of `tag`, raw, cut to bufferSize - 1 bytes. Returns the
  // engine's result: > 0 found, 0 absent or empty (text then ""), negative an error.
  virtual int GetFieldRaw(int tag, int occurrence, std::string& text, int bufferSize) = 0;
};
