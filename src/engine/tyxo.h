#pragma once
// The Tyxo engine's operations on applications, spaces, records and fields.
//
// Handles: one application per process (TyxoNewApplication); spaces are handles > 0. A space is
// used by one thread at a time; different threads may work at once, each in its own spaces.
// Record slots: 0 the current record, 1 a backup; the field reads work on slot 0.
// Results: 0 or a count/MFN/length on success, a negative status of engine/status.h otherwise.
// Text is 8-bit, in the database code page. A buffer passed with `size` holds size + 1 bytes: it
// receives at most size bytes of text and a terminating zero (a 32768-byte buffer is passed with
// size 32767).
//
// Paths are Windows-form paths or host paths, with or without ".mst" (any case).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record.h"
#include "engine/status.h"

// TyxoReadControl. Word numbers of the control record in brackets.
struct TyxoControl {
  int nextMfn = 0;        // [1] the MFN the next new record gets
  int recordLocks = 0;    // [7] > 0 while any space or process holds a record lock on the database
  int exclusiveLock = 0;  // [8] > 0 while the database's exclusive lock is held (MFN hand-out,
                          //     a full reindex)
};

// TyxoReadLeader, on slot 0.
struct TyxoLeader {
  int length = 0;      // [1] bytes the record takes in the master file
  int mfn = 0;         // [2] 0 for a new record
  int deleted = 0;     // [3] 1 when logically deleted
  int base = 0;        // [4] offset of the field data from the start of the stored record
  int fieldCount = 0;  // [5]
  int dataLength = 0;  // [6] bytes of field data
};

// TyxoReadDirectory.
struct TyxoDirectoryEntry {
  int tag = 0;
  int position = 0;  // offset of the field in the record's data
  int length = 0;
};

// Application.
int TyxoNewApplication();  // the handle (the same while the application lives)
int TyxoDeleteApplication(int app);
int TyxoSetAppOption(int app, int option);  // 0 durable writes (the default), 1 bulk loading
// The upper-case and alphabet tables from "@" + path: 256 decimal numbers one a line (entry k the
// upper case of byte k), and the decimal byte values that count as letters.
int TyxoLoadUpperCaseTable(int app, std::string_view atPath);
int TyxoLoadAlphabetTable(int app, std::string_view atPath);

// Spaces.
int TyxoNewSpace(int app);
int TyxoDeleteSpace(int space);
// Opens the master file at path (negative: not opened, the path is kept); "" closes it.
int TyxoSetMasterFile(int space, std::string_view path);
// Creates the master file at the path last given, or empties an existing one.
int TyxoCreateMasterFile(int space);
int TyxoReadControl(int space, TyxoControl& control);
// The character map applied by TyxoLoadRecordText: a database of pairs (field 1 the text as it
// occurs, field 2 its replacement); "" removes it.
int TyxoSetGizmo(int space, std::string_view path);
// A short diagnostic of the last operation on the space: what failed and where (a byte offset,
// a file, "tyxo check --repair"), or what was noticed; "" when it had nothing to say.
std::string TyxoLastMessage(int space);

// Index files of a space, each named by the database's base path B (".mst" optional). The
// companions take the real base name of B's master file when it exists (FDT21.MST has
// FDT21.ix). The space keeps the paths, also when the files are absent.
// Reads B.fst, the index definition (a missing file: none); negative when it is malformed or a
// format of it does not compile (indexing then reports that status).
int TyxoSetFst(int space, std::string_view atPath);       // "@" + B
int TyxoSetIndexAux(int space, std::string_view atPath);  // "@" + B: the stop words of B.stw
// Opens B.ix: 1 when it does not exist (it is never created here), else 0 (a file that exists
// but cannot be opened is reported by the index operations and TyxoLastMessage); "" closes.
int TyxoSetInvertedFile(int space, std::string_view path);
// Creates the inverted file last named, or empties an existing one in place.
int TyxoCreateInvertedFile(int space);

// Formats. Compiles a format (or "@" + path: the file's contents) as the space's format: 0 or a
// format error code (kFormatSyntax, kFormatUnknown, kTypeError, kFormatFile, kInternalError).
// After a failed compile every run returns that code until a compile succeeds.
int TyxoCompileFormat(int space, std::string_view text);
// Runs the space's format on slot 0 into a buffer of size + 1 bytes: the output length (0: no
// output), or a format error code with "" in the buffer. A space that never compiled outputs
// nothing.
int TyxoRunFormat(int space, char* buffer, int size);

// Search. Header word 1 (header[1]) is the hit count; the other words are 0.
using TyxoSearchHeader = std::array<int, 147>;
// Evaluates a search expression on the inverted file and keeps its hits, the distinct MFNs
// below the next MFN in ascending order: the hit count, or a negative status with no hits (a
// syntax error, an empty expression, no inverted file, an incomplete one, a search whose prefix
// terms expand too far). The previous hits are always replaced.
int TyxoSearch(int space, std::string_view expression, TyxoSearchHeader& header);
// Hits first..last (1-based, cut to the result) of the last search: how many were copied.
int TyxoGetHitMfns(int space, int first, int last, std::vector<int>& mfns);

// The dictionary walk. The term buffer holds a NUL-terminated term of at most 30 bytes; each
// call writes the term it lands on back into it and returns that term's postings count, or
// kEndOfDictionary (the buffer then keeps the term the move started from).
using TyxoTermBuffer = std::array<char, 31>;
// To the first term >= the key in the buffer (folded, at most 30 of its bytes used);
// kEndOfDictionary (past the end) when there is none.
int TyxoSeekTerm(int space, TyxoTermBuffer& term);
// To the smallest term > the current one; kEndOfDictionary (past the end) when there is none.
int TyxoNextTerm(int space, TyxoTermBuffer& term);
// To the largest term < the current one, or from past the end to the last term;
// kEndOfDictionary (before the first) when there is none.
int TyxoPrevTerm(int space, TyxoTermBuffer& term);
struct TyxoPosting {
  int mfn = 0;
  int id = 0;          // the line id of the index definition
  int occurrence = 0;  // the output line of that definition line, from 1
  int sequence = 0;    // the term's place in that line, from 1
};
// Postings first.. (1-based) of the current term, at most count, MFN order: how many.
int TyxoGetPostings(int space, int first, int count, std::vector<TyxoPosting>& postings);

// Index updates, from the records as stored in the master file (never from the slots).
// Brings one record's postings up to date (a deleted record loses them all).
int TyxoIndexRecord(int space, int mfn);
// The same for from..to, skipping records whose content is unchanged since they were indexed
// (every record counts as changed after the index definition or the character tables changed).
int TyxoUpdateIndexRange(int space, int from, int to);
// A range from 1 to at least the last MFN rebuilds the inverted file from the master file
// (creating it when it is absent, from nothing when it is damaged), one rebuild at a time and
// shown in word 8 of the control record meanwhile. Writers of records go on: records added
// during the rebuild are indexed right after it. A smaller range re-indexes those records
// whatever their content.
int TyxoReindexRange(int space, int from, int to);
// Steps of a rebuild that need no work here: 0.
int TyxoReindexStepA(int space);
int TyxoReindexStepB(int space);

// Records. Reads fill the slot and return 0, kDeleted (content still loaded: an MFN handed out
// but never written reads as an empty deleted record) or kLocked (locked by another space;
// content still loaded); other failures (kNoSuchMfn below 1 or from the next MFN on, kCorrupt,
// kIoError) leave the slot as it was. kCorrupt also answers a record whose newest version is
// damaged (never the version before it in its place) and an MFN whose entry a cut-short
// cross-reference file lost; TyxoLastMessage says which and that 'tyxo check --repair' mends it. A plain read of a deleted record answers kDeleted, locked
// or not. A locked read takes the record lock (deleted records too) and answers kLocked, without
// the lock, when another space holds it; re-locking what the space holds succeeds.
int TyxoReadRecord(int space, int slot, int mfn);
int TyxoReadRecordLocked(int space, int slot, int mfn);
int TyxoUnlockRecord(int space);  // releases every record lock the space holds
// Releases every lock any space of this application holds on the space's database.
int TyxoForceUnlock(int space);
// Hands out the next MFN (atomically across spaces, threads and processes) and empties the slot:
// the MFN, or kBusy.
int TyxoNewRecord(int space, int slot);
int TyxoNewRecordLocked(int space, int slot);
// Empties the slot; the next write adds it under a fresh MFN.
int TyxoResetRecord(int space, int slot);
// Writes the slot's record as a new version: 0, kLocked (another space holds its lock; nothing
// written), kBusy, kIoError or kCorrupt. A record without MFN gets the next one; an MFN at or above
// the next MFN raises the next MFN past it. A space that holds no lock on the MFN takes it for
// the write. The Unlock form then releases every lock the space holds (a failed write keeps them).
// Writes are flushed before they return (option 0) or at the end of the batch (option 1).
int TyxoWriteRecord(int space, int slot = 0);
int TyxoWriteRecordUnlock(int space, int slot = 0);
int TyxoUndeleteRecord(int space, int slot = 0);
// Adds records (their MFNs are ignored) as new records under consecutive MFNs, as one batch for
// bulk loads: the MFNs are handed out together under the database's exclusive lock, the versions
// appended in one write and the entries written in one more. Returns the first MFN (each record's
// `mfn` is set), or a negative status: kBadArgument (a record that cannot be stored, checked
// before anything is written), kLocked, kBusy or kIoError. When the append stops part-way (a full
// disk), the records whose versions reached the file whole are written under consecutive MFNs
// from the first (their `mfn` set) and the others keep `mfn` 0 and have no MFN handed out.
// Flushed like TyxoWriteRecord.
int TyxoAppendRecords(int space, std::vector<tyxo::Record>& records);
// Copies MFN, status and fields of a slot into a slot of any space of the application.
int TyxoCopyRecord(int fromSpace, int fromSlot, int toSpace, int toSlot);
int TyxoGetRecordMfn(int space, int slot);  // the MFN the slot holds (0: none yet)

// Fields of slot 0. Reads return the bytes copied (0 for an absent or empty occurrence: the
// buffer then holds ""), cut to the buffer.
int TyxoReadLeader(int space, TyxoLeader& leader);
// Directory positions first..last (1-based, cut to the field count): the number of entries.
int TyxoReadDirectory(int space, int first, int last, std::vector<TyxoDirectoryEntry>& entries);
int TyxoCountOccurrences(int space, int tag);
int TyxoGetField(int space, int tag, int occ, char* buffer, int size);
int TyxoGetFieldAt(int space, int position, char* buffer, int size);
int TyxoGetSubfield(int space, int tag, int occ, char code, char* buffer, int size);

// The record of slot 0 as tagged text (tags without leading zeros): its length, or kBadArgument
// when it does not fit the buffer (nothing is cut).
int TyxoDumpRecord(int space, char* buffer, int size);
// Adds the fields of a tagged text to slot 0 in order, all or nothing (kBadCommand), through the
// space's character map when it has one.
int TyxoLoadRecordText(int space, std::string_view text);
// Applies field update commands (engine/update_commands.h) to a slot; kBadCommand changes nothing.
int TyxoUpdateFields(int space, int slot, std::string_view commands);

// Structured changes of one occurrence, for the program's own edits (content is never parsed).
int TyxoAddField(int space, int slot, int tag, std::string_view text);
// Replaces occurrence occ in place (an occ past the last adds the text at the end).
int TyxoReplaceField(int space, int slot, int tag, int occ, std::string_view text);
// Deletes occurrence occ (0: every occurrence); the number deleted.
int TyxoDeleteField(int space, int slot, int tag, int occ);
// Moves occurrence occ of tag to the end of the record; 0, or kBadArgument when it is absent.
int TyxoMoveFieldToEnd(int space, int slot, int tag, int occ);
int TyxoSortFields(int space, int slot);
