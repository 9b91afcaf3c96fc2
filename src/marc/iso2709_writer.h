#pragma once
// The MARC writer: builds the ISO 2709 record of a database's current record, or its MARCXML
// record element, from what a MarcRecordSource gives: the record's dump (database code page,
// turned into Windows text with the system's OEM-to-ANSI conversion), its directory, and the
// leader-position fields under the leader base, together with the export's choices.
//
// Fields are written in directory order (callers sort the record first); tags of 1000 and up
// (pseudo-fields such as the leader 3000) and empty occurrences are left out. Each occurrence's
// content is cut from the dump by its directory length, so content may hold "<" and ">", even
// its own closing tag; a dump that does not line up with the directory falls back to taking,
// for each entry, the next group of its tag (a group the dump lacks gives empty content). In content "^"
// becomes the subfield delimiter, and "#" stands for a blank in the two indicators of a data
// field and in control fields (tags below 010); a "#" in the text of a data field stays.
//
// A record that cannot be written soundly is refused with a reason and nothing is appended:
// a failed dump, a field longer than the four digits of its directory length allow, a record
// longer than the five digits of the leader allow, or a record YAZ cannot decode.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marc/gizmo_pair.h"
#include "marc/marc_record_source.h"

class MarcXmlConverter;

struct MarcSeparators {
  char subfield = '\x1F';  // MARCSUB=
  char field = '\x1E';     // MARCFIELD=
  char record = '\x1D';    // MARCEND=
};

struct MarcExportChoices {
  int leaderBase = 9999;  // LDR=; 9999: the database has no leader-position fields
  // The items chosen in the leader combos for positions 08, 09 and 19; their first character
  // goes into the leader ("#" or an empty item: a blank).
  std::string leader08;
  std::string leader09;
  std::string leader19;
  bool useCharacterMap = false;  // "Use ALA diacritics"
  bool marcXml = false;          // "MARC-XML"
  MarcSeparators separators;
  std::vector<GizmoPair> characterMap;  // applied in list order when useCharacterMap is set
};

enum class MarcWriteStatus { Written, DumpFailed, FieldTooLong, RecordTooLong, NotDecodable };

struct MarcWriteResult {
  MarcWriteStatus status = MarcWriteStatus::Written;
  std::string message;  // why the record was refused; empty when written
  bool Ok() const { return status == MarcWriteStatus::Written; }
};

class Iso2709Writer {
 public:
  static constexpr std::size_t kMaxFieldLength = 9999;    // content and terminator
  static constexpr std::size_t kMaxRecordLength = 99999;  // the whole record

  explicit Iso2709Writer(MarcExportChoices choices);
  ~Iso2709Writer();
  Iso2709Writer(const Iso2709Writer&) = delete;
  Iso2709Writer& operator=(const Iso2709Writer&) = delete;

  // Builds the source's current record and appends it to `out`: the ISO 2709 record with the
  // configured separators, or (MARC-XML) its "marc:record" element. A refused record appends
  // nothing and must not be counted as exported.
  MarcWriteResult WriteRecord(MarcRecordSource& source, std::string& out);

  // Fills Directory(), Data() and Leader() for the source's current record with the configured
  // separators.
  MarcWriteResult BuildDirectoryAndData(MarcRecordSource& source);
  // The content of one occurrence of `tag` as written, its field terminator included.
  std::string ConvertFieldContent(std::string_view content, bool map, int tag) const;
  // The leader from the current Directory() and Data() lengths, the leader-position fields of
  // the source and the combo choices.
  void BuildLeader(MarcRecordSource& source);

  const std::string& Directory() const { return directory_; }  // without its terminator
  const std::string& Data() const { return data_; }
  const std::string& Leader() const { return leader_; }
  const MarcExportChoices& Choices() const { return choices_; }

 private:
  struct Occurrence {
    int tag;
    std::string content;  // as found in the dump, in Windows text
  };
  // The occurrences to write, in directory order; false when the dump fails.
  bool ReadOccurrences(MarcRecordSource& source);
  std::string Convert(std::string_view content, bool map, int tag, char subfield, char field) const;
  // Directory and data of the read occurrences; false (and `result` set) when a length does not
  // fit its digits.
  bool Assemble(const MarcSeparators& separators, bool utf8, std::string& directory,
                std::string& data, MarcWriteResult& result) const;
  std::string LeaderFor(std::size_t directoryLength, std::size_t dataLength) const;
  MarcWriteResult WriteMarcXmlRecord(MarcRecordSource& source, std::string& out);
  // Content as Convert gives it without a character map, in UTF-8, appended to data.
  static void AppendUtf8Content(std::string_view content, int tag, const MarcSeparators& separators,
                                std::string& data);
  void ReadLeaderPositions(MarcRecordSource& source);

  MarcExportChoices choices_;
  std::vector<Occurrence> occurrences_;
  std::string leaderPositions_;  // positions 05, 06, 07, 17, 18 of the current record
  std::string directory_;
  std::string data_;
  std::string leader_;
  std::unique_ptr<MarcXmlConverter> xml_;  // one YAZ handle for the whole export
  std::string xmlDirectory_, xmlData_, iso_;  // kept between records for their capacity
};
