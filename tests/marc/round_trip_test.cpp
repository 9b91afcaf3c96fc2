#include <gtest/gtest.h>

#include "marc/iso2709_reader.h"
#include "marc/iso2709_writer.h"
#include "marc/tagged_record_source.h"
#include "marc_fixtures.h"
#include "platform/codepage.h"

namespace {

constexpr int kBase = 10000;

// Reads an ISO 2709 record into a record as the import stores it (database code page, the
// leader's positions 05, 06, 07, 17, 18 in the leader fields, no leader pseudo-field) and
// writes it back with the leader's other positions chosen in the combos.
std::string ReadAndWriteBack(const std::string& iso, MarcWriteResult& result) {
  const std::string text = Iso2709ToFieldText(iso, "3000");
  std::optional<tyxo::Record> parsed = ParseTaggedRecordText(platform::AnsiToOem(text));
  if (!parsed) return "(the reader's text does not load)";
  tyxo::Record record;
  std::string leader;
  for (auto& f : parsed->fields) {
    if (f.tag == 3000)
      leader = platform::OemToAnsi(f.data);
    else
      record.fields.push_back(std::move(f));
  }
  for (int p : {5, 6, 7, 17, 18}) record.fields.push_back({kBase + p, std::string(1, leader.at(p))});

  MarcExportChoices choices;
  choices.leaderBase = kBase;
  choices.leader08 = leader.substr(8, 1);
  choices.leader09 = leader.substr(9, 1);
  choices.leader19 = leader.substr(19, 1);
  TaggedRecordSource source(std::move(record));
  source.SortFields();
  Iso2709Writer writer(choices);
  std::string out;
  result = writer.WriteRecord(source, out);
  return out;
}

}  // namespace

TEST(Iso2709RoundTrip, TagOrderedRecordsComeBackByteForByte) {
  const std::vector<std::string> records = marcfix::RoundTripRecords(2709, 300);
  for (const std::string& iso : records) {
    MarcWriteResult result;
    const std::string back = ReadAndWriteBack(iso, result);
    ASSERT_TRUE(result.Ok()) << result.message;
    ASSERT_EQ(back, iso + '\x1D');
  }
}
