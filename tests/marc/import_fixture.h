#pragma once
// Builders for the import tests: ISO 2709 book records, a file of them, and the GIZMOD= setting
// for the length of a test.
#include <string>
#include <vector>

#include "app/config.h"
#include "db/database.h"
#include "marc_fixtures.h"

namespace importfix {

// A book record: 001 "n" + number, 008, 100 and 245 (each unless empty), 250, 260.
inline std::string Book(int number, const std::string& title, const std::string& author = "Writer, A.") {
  std::vector<marcfix::IsoField> fields = {{"001", "n" + std::to_string(number)},
                                           {"008", "850101s1985    xx            000 0 eng d"}};
  if (!author.empty()) fields.push_back({"100", "1 \x1F" "a" + author});
  if (!title.empty()) fields.push_back({"245", "10\x1F" "a" + title});
  fields.push_back({"250", "  \x1F" "a2nd ed."});
  fields.push_back({"260", "  \x1F" "aParis :\x1F" "bPub,\x1F" "c1985."});
  return marcfix::Iso("00000nam a2200000 a 4500", fields, {}, true);
}

// Records 1..count titled "Title <n>", one after the other.
inline std::string Books(int count, int from = 1) {
  std::string out;
  for (int n = from; n < from + count; ++n) out += Book(n, "Title " + std::to_string(n));
  return out;
}

// The MFNs from..to.
inline std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int m = from; m <= to; ++m) v.push_back(m);
  return v;
}

// The last MFN of a database, as another holder reads it.
inline int LastMfn(const std::string& db) {
  CTyxoDatabase d;
  d.Open(db);
  const int last = d.GetLastMfn();
  d.Close();
  return last;
}

// GIZMOD= set for the life of the object (the folder ends with its separator).
class GizmodSetting {
 public:
  explicit GizmodSetting(const std::string& folder) : old_(Config().GIZMOD) { Config().GIZMOD = folder; }
  ~GizmodSetting() { Config().GIZMOD = old_; }
  GizmodSetting(const GizmodSetting&) = delete;
  GizmodSetting& operator=(const GizmodSetting&) = delete;

 private:
  std::string old_;
};

}  // namespace importfix
