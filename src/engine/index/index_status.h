#pragma once
// Internal to src/engine: status codes of the inverted-file module. They are the engine's own
// codes; the space passes them on unchanged.
#include <stdexcept>
#include <string>

namespace tyxo::ix {

inline constexpr int kOk = 0;
inline constexpr int kAbsent = 1;             // the inverted file does not exist (not an error)
inline constexpr int kIoError = -101;         // disk full, permission, any other I/O failure
inline constexpr int kCorrupt = -102;         // not an inverted file, or damaged
inline constexpr int kCannotOpen = -103;      // a file that cannot be opened (or none given)
inline constexpr int kTooLarge = -104;        // a search that would take too much work
inline constexpr int kNoSuchMfn = -600;       // below 1, or at or above the next MFN
inline constexpr int kDeleted = -603;         // logically deleted (or never written)
inline constexpr int kBusy = -604;            // still busy after waiting
inline constexpr int kEndOfDictionary = -701;
inline constexpr int kSyntaxError = -503;     // a search expression that does not parse
inline constexpr int kInternalError = -301;

// Thrown inside the module and turned into a status at its public functions.
struct IndexError : std::runtime_error {
  IndexError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
  int status;
};

}  // namespace tyxo::ix
