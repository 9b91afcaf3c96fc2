/*
 * Supplies the data on which the search tests count their hits: generated records, the inverted
 * file built from them, a deletion the index does not know of, and the message texts. Records come
 * first, then Index; DeleteWithoutIndex belongs after it.
 */
#include "search_fixture.h"

#include "catalog_fixture.h"
#include "db/database.h"
#include "db/message_table.h"
#include "platform/files.h"

namespace searchfx {

// Numbers are padded to six digits, so 7 gives QRV000007; n must not exceed six digits.
std::string PagingRecords(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    text += "1006 a\n1 QRV" + std::string(6 - number.size(), '0') + number + "\n245 10^aTitle " + number + "\n";
    text += "650 #0^aALL\n";
    // The subjects overlap: record 5 carries all four, record 15 only TWENTY and ALL. The limits
    // give exactly one page of ten, one hit more, and two full pages.
    if (i <= 10) text += "650 #0^aTEN\n";
    if (i <= 11) text += "650 #0^aELEVEN\n";
    if (i <= 20) text += "650 #0^aTWENTY\n";
    text += "\n";
  }
  return text;
}

void Index(const testkit::TempFolder& tmp, const std::string& hostRelative, const std::string& fst) {
  tmp.Write(hostRelative + ".fst", fst);
  fixture::Tyxo({"reindex", tmp.Path() + "/" + hostRelative});
}

void DeleteWithoutIndex(const std::string& winPath, int mfn) {
  CTyxoDatabase db;
  ASSERT_EQ(db.Open(winPath), 1);
  ASSERT_EQ(db.Read(mfn, true), 0);
  db.MarkDeleted();
  // Write gives a negative value on failure.
  ASSERT_GE(db.Write(true), 0);
  db.Close();
}

void SetSearchMessages() {
  MessageTable& m = Messages();
  const std::pair<int, const char*> texts[] = {
      {400, "Search"},        {401, "Query:"},           {402, "Clear"},
      {403, "Close"},         {405, "Search"},           {406, "Previous searches:"},
      {407, "Index terms"},   {409, "MFN"},              {410, "Field shown"},
      {411, "No records found."}, {412, "Field to show:"}, {413, "Records found:"},
      {414, "Found"},         {415, "records."},         {416, "Index terms"},
  };
  // Fills the shared message table directly, for tests that run without an installation's message
  // file.
  for (const auto& [k, text] : texts) m.SetText(k, text);
}

}  // namespace searchfx
