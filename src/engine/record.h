#pragma once
// A record in memory: its MFN, its status and its fields in record order. The engine knows
// nothing of MARC: indicators and "^x" subfields are content.
#include <string>
#include <vector>

namespace tyxo {

struct Field {
  int tag = 0;       // 1..65535
  std::string data;  // any byte but NUL; may be empty
};

struct Record {
  int mfn = 0;           // 0: a new record that has no MFN yet
  bool deleted = false;  // logically deleted
  std::vector<Field> fields;

  int CountOccurrences(int tag) const {
    int n = 0;
    for (const auto& f : fields) n += f.tag == tag;
    return n;
  }
  // Occurrence occ (1-based) of tag, or nullptr.
  const Field* Find(int tag, int occ) const {
    for (const auto& f : fields)
      if (f.tag == tag && --occ == 0) return &f;
    return nullptr;
  }
};

}  // namespace tyxo
