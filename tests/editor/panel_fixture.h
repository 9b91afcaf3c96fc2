#pragma once
// Helpers of the leader panel and indicator list tests: code tables (field 1 the list's key,
// field 2 the code, field 3 its description) with their index of the keys, built in the
// catalogue's temporary folder and linked to the profile under a key; the items of a list and
// a choice in it; a grid row by its tag.
#include <string>
#include <vector>

#include "app/config.h"
#include "catalog_fixture.h"
#include "editor/sorted_combo.h"
#include "platform/codepage.h"

namespace fixture {

// The leader 06 list of the catalogue's field definitions (key LDR06): a code in capitals
// beside its lower-case twin, and a blank code.
inline const char* kLeader06Codes = R"(1 LDR06
2 a
3 Language material

1 LDR06
2 A
3 Capital code

1 LDR06
2 c
3 Notated music

1 LDR06
2 t
3 Manuscript language material

1 OTHER
2 x
3 Not in the list
)";

// Builds c/codes/<name> from the text, indexes its keys and links it as `key` (the path as the
// profile gives it: upper-cased, with a drive).
inline void LinkCodeTable(Catalog& cat, const std::string& key, const std::string& name, const std::string& records) {
  const std::string host = cat.tmp.Path() + "/c/codes/" + name;
  MakeDatabase(cat.tmp, "c/codes/" + name, records);
  cat.tmp.Write("c/codes/" + name + ".fst", "1 0 v1");
  Tyxo({"reindex", host});
  DbProfile().linked.push_back({key, "C:\\CODES\\" + platform::UpperWin1252(name)});
}

inline std::vector<std::string> Items(CSortedCombo& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetLBText(i));
  return items;
}

// Selects the item as the cataloguer does before its selection handler runs.
inline void Choose(CSortedCombo& list, const std::string& item) {
  list.SetCurSel(list.FindStringExact(-1, item));
  ASSERT_EQ(list.WindowText(), item);
}

// The grid row of the occurrence-th field row of the tag; 0 when none.
inline int RowOf(CMSFlexGrid& g, const std::string& tag, int occurrence = 1) {
  for (int r = 1; r < g.Rows(); ++r)
    if (g.TextMatrix(r, grid_rows::kColTag) == tag && --occurrence == 0) return r;
  return 0;
}

}  // namespace fixture
