#pragma once
// A MarcRecordSource over a record held in memory, built from a TaggedRecordText the way the
// engine loads one: groups "<" + tag + ">" + content + "</" + tag + ">", tags in decimal with
// or without leading zeros (1 to 65535), blanks and line ends between groups allowed, and a
// group ending at its own closing tag (so content may hold "<"). Used where no engine database
// is at hand: tests and benchmarks.
#include <optional>
#include <string>
#include <string_view>

#include "engine/record.h"
#include "marc/marc_record_source.h"

// The fields of a TaggedRecordText in text order; nullopt when the text is malformed.
std::optional<tyxo::Record> ParseTaggedRecordText(std::string_view text);

class TaggedRecordSource final : public MarcRecordSource {
 public:
  // The engine's dump buffer: 32768 bytes, of which the text may use 32767.
  static constexpr std::size_t kDumpCapacity = 32767;

  explicit TaggedRecordSource(tyxo::Record record, std::size_t dumpCapacity = kDumpCapacity);

  void SortFields() override;
  std::optional<std::string> Dump() override;
  std::vector<MarcDirectoryEntry> Directory() override;
  int GetFieldRaw(int tag, int occurrence, std::string& text, int bufferSize) override;

  tyxo::Record& Record() { return record_; }

 private:
  tyxo::Record record_;
  std::size_t dumpCapacity_;
};
