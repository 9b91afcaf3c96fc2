#pragma once
// Status codes of the Tyxo engine. Operations return 0 (or a count, an MFN, a length) on success
// and one of the negative codes below on failure.

namespace tyxo {

enum Status : int {
  kOk = 0,
  kBadHandle = -100,     // no such application, space or slot
  kIoError = -101,       // a read or write failed (disk full, permission)
  kCorrupt = -102,       // a damaged or mismatched file
  kCannotOpen = -103,    // a file that is missing or cannot be opened
  kBadArgument = -104,   // a tag, position or size out of range
  kTypeError = -209,     // format: type error
  kInternalError = -301, // format: internal error
  kBadCommand = -401,    // a malformed field update command or record text
  kFormatSyntax = -503,  // format: syntax error
  kFormatUnknown = -504, // format: unknown function or selector
  kFormatFile = -507,    // format: a format file that cannot be read
  kNoSuchMfn = -600,     // MFN below 1, or at or above the next MFN
  kLocked = -602,        // the record is locked by another space
  kDeleted = -603,       // the record is logically deleted (its content is still read)
  kBusy = -604,          // the database stayed busy for the whole wait
  kEndOfDictionary = -701,
  kSeekAgain = -702,
};

}  // namespace tyxo
