#pragma once
// The check of a database's inverted file B.ix (engine/index/index_check.h) with the index
// definition B.fst and the stop words B.stw, against the records of its master file.
#include <string_view>

#include "engine/index/index_check.h"

namespace tyxo {

// False when the database has no inverted file (nothing to check). path as for TyxoSetMasterFile.
bool CheckIndexOfDatabase(std::string_view path, ix::IndexCheckReport& report);

}  // namespace tyxo
