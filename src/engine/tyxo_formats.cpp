// TyxoCompileFormat and TyxoRunFormat: the format a space holds, run on its current record.
#include "engine/api_support.h"
#include "engine/space_members.h"
#include "engine/tyxo.h"

using namespace tyxo;

// Compiles a format into the state a space holds and later runs it on the record in slot 0. When
// either step fails, the reason is left in the space's message.
int TyxoCompileFormat(int space, std::string_view text) {
  return WithSpace(space, [&](Space& s) {
    fmt::FormatState& state = FormatOf(s);
    const int rc = state.Compile(text);
    if (rc != 0) s.message = state.LastError().Describe();
    return rc;
  });
}

int TyxoRunFormat(int space, char* buffer, int size) {
  if (!buffer || size < 0) return kBadArgument;
  return WithSpace(space, [&](Space& s) {
    fmt::FormatState& state = FormatOf(s);
    const int rc = state.Run(s.Slot(0), buffer, size);
    // A failure with error code 0 gets the fixed text on work and memory.
    if (rc < 0) s.message = state.LastError().code != 0 ? state.LastError().Describe() : "the format needed more work or memory than a run may take";
    return rc;
  });
}
