#pragma once
// A catalogue whose field definition table and worksheets are small texts of the tests' own,
// with message texts that name their entries ("E200", labels "L40" ... "L49").
#include <filesystem>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "db/database.h"
#include "db/message_table.h"
#include "defs/fdt21_editor.h"

namespace defs_fixture {

// MFN 1 008 BK (with a 055), 2 245, 3 008 MP, 4 a deleted 500, 5 500, 6 020 written "20".
inline const char* kFdt = R"(001 008
002 Fixed data (books)
004 BK
005 0
006 0
015 ^n?
016 ^n?
020 40
055 extra text of the books layout
100 ^nDate entered^o1^r0^l18^w0
100 ^nPlace^o2^r0^l6^w0
100 ^nRest^o3^r0^l16^w0

001 245
002 Title
005 0
006 1
015 ^n0^tNo added entry
015 ^n1^tAdded entry
016 ^n0-9^tNonfiling characters
020 0
100 ^ca^nTitle proper^o1^r0^l0^w0
100 ^cb^nRemainder^o2^r0^l0^w0
100 ^cc^nResponsibility^o3^r0^l0^w0

001 008
002 Fixed data (maps)
004 MP
005 0
006 0
020 40
100 ^nAll positions^o1^r0^l40^w0

001 500
002 Old note
%deleted

001 500
002 General note
005 1
006 1
015 ^n#^tUndefined
020 0
100 ^ca^nNote^o1^r0^l0^w0

001 20
002 ISBN
005 1
006 1
020 0
100 ^ca^nNumber^o1^r0^l0^w0
)";

// BOOKS and NOTES show 500; BOOKS shows 008 only with its type code.
inline const char* kFmt = R"(200 BOOKS
201 ^1008BK^2Fixed data
201 ^1500^2Note
201 ^1245^2Title

200 NOTES
201 ^1500^2General note

200 TITLES
201 ^1245^2Title
)";

inline const char* kFolder = "c/cat/biblio/quorvel/";

struct Table {
  explicit Table(const char* fdt = kFdt, const char* fmt = kFmt) : cat(fixture::kRecords, false) {
    std::filesystem::create_directories(cat.tmp.Path() + "/" + kFolder);
    fixture::MakeDatabase(cat.tmp, std::string(kFolder) + "fdt21", fdt);
    if (fmt) fixture::MakeDatabase(cat.tmp, std::string(kFolder) + "fmt21", fmt);
    MessageTable& m = Messages();
    for (int k = 40; k <= 49; ++k) m.SetText(k, "L" + std::to_string(k));
    for (int k : {1, 2, 53, 125, 130, 131, 132, 133, 134, 135, 138, 150, 165, 200, 313, 314, 315, 326, 360, 361, 362,
                  376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 388, 389, 390, 391})
      m.SetText(k, "E" + std::to_string(k));
  }

  std::string Host(const std::string& name) const { return cat.tmp.Path() + "/" + kFolder + name; }
  std::string Bytes(const std::string& name) const { return cat.tmp.Read(std::string(kFolder) + name); }
  static std::string Win(const std::string& name) { return "C:\\cat\\biblio\\quorvel\\" + name; }
  static Fdt21Editor::Paths Paths() {
    return {Win("fdt21.mst"), "C:\\cat\\biblio\\biblio.fdt", "C:\\help\\fdt21.htm"};
  }

  // Record mfn of a database of the folder as another holder reads it: its status and tagged text.
  static std::string OnDisk(const std::string& name, int mfn, int* status = nullptr) {
    CTyxoDatabase other;
    other.Open(Win(name));
    const int st = other.Read(mfn, false);
    if (status) *status = st;
    std::vector<char> buffer(200000, '\0');
    other.Dump(buffer.data(), static_cast<int>(buffer.size()) - 1);
    other.Close();
    return buffer.data();
  }
  static int LastMfn(const std::string& name) {
    CTyxoDatabase other;
    other.Open(Win(name));
    const int last = other.GetLastMfn();
    other.Close();
    return last;
  }

  fixture::Catalog cat;
};

// The values of an editor's detail rows of one tag.
inline std::vector<std::string> Values(const Fdt21Editor& editor, const std::string& tag) {
  std::vector<std::string> out;
  for (const FdtDetailRow& row : editor.Rows().All())
    if (row.tag == tag) out.push_back(row.value);
  return out;
}

// Sets the value of the first detail row of a tag.
inline void SetValue(Fdt21Editor& editor, const std::string& tag, const std::string& value) {
  for (int r = 1; r <= editor.Rows().Count(); ++r) {
    if (editor.Rows().Row(r).tag == tag) {
      editor.Rows().Row(r).value = value;
      editor.SetModified(true);
      return;
    }
  }
}

}  // namespace defs_fixture
