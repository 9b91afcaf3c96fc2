#pragma once
// The worksheet editor on the test catalogue BIBLIO: its field definitions (catalog_fixture.h),
// worksheets of the test's own or the fixture's, the field dictionary the record view would hold,
// message texts that name their entries ("E126"), and the worksheet records as another holder
// reads them from disk.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "db/database.h"
#include "db/field_dictionary.h"
#include "db/message_table.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"
#include "defs/fmt21_editor.h"
#include "engine/status.h"

namespace fmt_fixture {

inline const char* kFmtPath = "C:\\cat\\biblio\\quorvel\\fmt21.mst";
inline const char* kFdtPath = "C:\\cat\\biblio\\quorvel\\fdt21.mst";
inline const char* kHelpPath = "C:\\help\\fmt21.htm";
inline const char* kFmtHost = "c/cat/biblio/quorvel/fmt21";

// The editor's texts.
inline void SetMessages() {
  for (int k : {1,   2,   51,  54,  59,  66,  67,  68,  73,  103, 120, 126, 131, 134, 140, 141,
                142, 143, 144, 150, 151, 152, 153, 154, 155, 156, 157, 160, 161, 166, 528})
    Messages().SetText(k, "E" + std::to_string(k));
}

struct Sheets {
  // worksheets: the text of fmt21.mst; nullptr leaves it out.
  explicit Sheets(const char* worksheets = fixture::kFmt21) : cat(fixture::kRecords, false) {
    fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/fdt21", fixture::kFdt21);
    fixture::MakeDatabase(cat.tmp, "c/cat/biblio/quorvel/pft21", fixture::kPft21);
    if (worksheets) fixture::MakeDatabase(cat.tmp, kFmtHost, worksheets);
    SetMessages();
    dictionary.LoadFdt(kFdtPath);
    editor.Configure({kFmtPath, kFdtPath, kHelpPath}, &dictionary);
  }

  // The editor opened and the worksheet of that name loaded.
  void OpenOn(const std::string& name) {
    editor.Open();
    const auto& names = editor.Names();
    const auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    ASSERT_TRUE(editor.Load(static_cast<int>(it - names.begin())));
  }

  // The position of an item in a list, -1 when it is not listed.
  static int Position(const FmtListState& list, const std::string& item) {
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (list.items[i] == item) return static_cast<int>(i);
    return -1;
  }

  // The occurrences of a field of record mfn as another holder reads them; *status the read's.
  static std::vector<std::string> OnDisk(int mfn, int tag, int* status = nullptr) {
    CTyxoDatabase other;
    std::vector<std::string> out;
    if (other.Open(kFmtPath) >= 0) {
      const int st = other.Read(mfn, false);
      if (status) *status = st;
      for (int occ = 1; occ <= other.GetOccurrenceCount(tag); ++occ) out.push_back(ReadWholeField(other, tag, occ));
    }
    other.Close();
    return out;
  }
  static int LastMfn() {
    CTyxoDatabase other;
    const int last = other.Open(kFmtPath) >= 0 ? other.GetLastMfn() : -1;
    other.Close();
    return last;
  }
  // The ^1 of the lines of record mfn on disk.
  static std::vector<std::string> KeysOnDisk(int mfn) {
    std::vector<std::string> keys;
    for (const std::string& line : OnDisk(mfn, fmt21::kLine)) keys.push_back(StoredLineKey(line));
    return keys;
  }

  fixture::Catalog cat;
  CFieldDictionary dictionary;
  Fmt21Editor editor;
};

}  // namespace fmt_fixture
