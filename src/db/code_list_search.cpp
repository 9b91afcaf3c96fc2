#include "db/code_list_search.h"

#include "db/code_list.h"
#include "db/definition_space.h"
#include "engine/tyxo.h"

std::vector<std::string> SearchCodeList(const std::string& expression, const std::string& database, char descField) {
  std::vector<std::string> out;
  DefinitionSpace space;
  if (!space.OpenMaster(database)) return out;
  space.OpenIndex(database);
  TyxoSearchHeader header{};
  TyxoSearch(space.Handle(), expression, header);
  int hits = header[1];
  if (hits <= 0) return out;
  std::vector<int> mfns;
  if (TyxoGetHitMfns(space.Handle(), 1, hits, mfns) < 0) mfns.clear();
  for (int mfn : mfns) {
    // A code that cannot be read is left out rather than listed with the previous one's text.
    if (!DefinitionSpace::ContentRead(space.Read(mfn))) continue;
    out.push_back(CodeListLine(space.Current(), descField));
  }
  return out;
}
