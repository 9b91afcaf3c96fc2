#pragma once
// Internal to src/engine: the format and inverted-file state a space owns (Space::format,
// Space::index), made on first use. Call with the space held.
#include <string>
#include <string_view>

#include "engine/format/format_state.h"
#include "engine/index/space_index.h"
#include "engine/space.h"

namespace tyxo {

fmt::FormatState& FormatOf(Space& space);
ix::SpaceIndex& IndexOf(Space& space);

// The host path of a database's companion file (ext ".ix", ".fst", ".stw"): beside B's master
// file under its real base name when it exists (FDT21.MST has FDT21.ix), otherwise B + ext;
// an existing file is matched without regard to case. B is a Windows-form or host path without
// ".mst". Empty when the drive is not mapped.
std::string CompanionPath(std::string_view base, std::string_view ext);

}  // namespace tyxo
