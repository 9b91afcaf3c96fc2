#pragma once
// Indexed catalogues for the search tests: records made for paging, an index definition, and
// the message texts the search window shows.
#include <string>

#include "testkit.h"

namespace searchfx {

// Subject headings (650 ^a, one term each), title words (245 ^a), control numbers (001).
inline const char* kFst = "1 0 v650^a\n2 4 v245^a\n3 0 v1\n";

// Records 1..n: 001 "QRV" + number, 245 "Title <n>", 650 subjects: ALL, and TEN for records 1
// to 10, ELEVEN for 1 to 11, TWENTY for 1 to 20.
std::string PagingRecords(int n);

// Writes the index definition of the database (host path below tmp, without ".mst") and builds
// its inverted file.
void Index(const testkit::TempFolder& tmp, const std::string& hostRelative, const std::string& fst = kFst);

// Marks record mfn deleted on disk without updating the index, as a record deleted after the
// last index update.
void DeleteWithoutIndex(const std::string& winPath, int mfn);

// The texts of the search window and the term browser.
void SetSearchMessages();

}  // namespace searchfx
