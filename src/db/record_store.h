#pragma once
// CRecordStore: the database object of the work databases (the import's scratch database, the
// export's source, the character map, the Z39.50 request, record, log and scratch databases).
// To CTyxoDatabase it adds an MFN cursor for reading newest first, the addition of a whole record
// from tagged text, the copy of a work record into a catalogue's working record, index upkeep,
// and the cells of the grids that list work records.
//
// Work records keep two pseudo-fields: 3000 the 24-character leader of an imported or retrieved
// record, 3001 "1" once the record was copied into a catalogue.
//
// Like its base, a store is opened and closed by its owner; the destructor closes nothing, and a
// copy shares the engine space and current record of the store it was copied from. Stores are not
// shared between threads: the UI thread and the Z39.50 worker each hold their own, and meet only
// through the engine's record locks.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"

// The folder of the import and Z39.50 work databases, "C:\Temp\" (names are appended to it); on
// this system it lies on the user's private drive C:. The folder is created (mode 0700) when it
// does not exist; when that fails, problem (when given) receives a text naming the folder and the
// system's reason, else it is emptied. The folder's name is returned either way, so that opening
// a database there then fails as for any missing file.
std::string GetWorkFolder(std::string* problem = nullptr);

class CRecordStore : public CTyxoDatabase {
 public:
  // Reads of field text use a buffer of this many bytes (32767 of text and the terminating zero).
  static constexpr int kFieldBufferSize = 32768;
  // The MFN wait of a locked addition on a busy database gives up after about this long.
  static constexpr int kAddRecordWaitMillis = 5000;

  CRecordStore();
  CRecordStore(const CRecordStore&) = default;
  CRecordStore& operator=(const CRecordStore&) = default;
  ~CRecordStore() override = default;

  // ---- records ----
  // A new space with the master file only (no index definition, no inverted file): the engine's
  // result, negative when the file cannot be opened. For databases read record by record.
  int OpenMaster(const std::string& name);
  // lock 1: a locked read; any other value a plain one. No range check: the engine's status.
  int ReadRecord(int mfn, int lock);
  // Newest first: ReadLast reads the last MFN and leaves the cursor one below it; each
  // ReadPrevious reads the cursor's MFN and moves the cursor one down. A listing goes on until a
  // read fails (the cursor below 1, or a record that cannot be read).
  int ReadLast(int lock);
  int ReadPrevious(int lock);
  int Cursor() const { return cursor_; }

  // Adds a record from tagged text (Windows text; converted to the database code page), its
  // fields put in tag order: the new MFN, or the engine's failure (<= 0) when no record was
  // written. With lock, the record is added under its lock and every lock of the space is
  // released afterwards; while the engine answers busy the step is tried again a few
  // milliseconds apart, for about kAddRecordWaitMillis at most or until *stop (when given) is
  // raised, and then the busy code is returned. Without lock each step is tried once. A record
  // text the engine refuses writes nothing (its MFN stays an empty, deleted record).
  int AddRecord(const std::string& text, bool lock, const std::atomic<bool>* stop = nullptr);

  // Turns work record mfn into the content of target's working record (target is a copy sharing
  // the catalogue's space; the caller has started a new record there): every field is loaded
  // raw, the leader and copied-flag fields 3000 and 3001 are taken out, and unless ldr is 9999
  // the leader positions 05, 06, 07, 17 and 18 become the one-character fields ldr + 5, + 6,
  // + 7, + 17 and + 18 (a position the leader does not reach gives no field). 0 on success;
  // otherwise the status of the read, dump or load that failed, with target unchanged: the
  // caller must then neither save the target nor flag the work record as copied.
  int CopyToCatalogue(int mfn, CTyxoDatabase target, int ldr);

  // ---- index ----
  // Brings records from..to up to date in the inverted file: the engine's result.
  int UpdateInvertedFile(int from, int to);
  // Rebuilds the inverted file from every record: 0, or -1 when any of its steps failed (all of
  // them run).
  int ReindexAll();
  // 1 when the control record reads and no record lock or exclusive lock is held on the
  // database by anyone (this space included), else 0.
  int IsUnlocked();

  // ---- grid cells, from occurrence 1 of fields of the current record (converted) ----
  // Each cell reads its field afresh: a field that is absent or cannot be read gives "", never
  // the text of an earlier read.
  // The retrieved-records grid: MFN, main or added entry, title, edition, publication.
  static int GetResultColumnCount() { return 5; }
  static std::string GetResultColumnTitle(int col);
  // Columns 1 to 4: the first of 100, 110, 111, 700, 710 present (a failed read ends the look
  // with ""), 245 or else 246, 250, 260. Column 0, the MFN, is the caller's.
  std::string GetResultCell(int col);
  // The Z39.50 searches grid, from a search-request record.
  static int GetSearchColumnCount() { return 6; }
  static std::string GetSearchColumnTitle(int col);
  // Columns 0, 1, 2: fields 1, 2, 3; 3: how many occurrences field 4 has; 4, 5: fields 5, 6.
  std::string GetSearchCell(int col);
  static std::string GetSearchStatusTag() { return "7"; }
  // The row colour (0x00BBGGRR) of the request status in field 7, read as a decimal number
  // (absent or not a number counts as 0): 0 light green, 1 light red, 9 red, any other light
  // grey-blue.
  std::uint32_t GetSearchStatusColour();
  static std::string GetLeaderFieldTag() { return "3000"; }
  static std::string GetCopiedFlagTag() { return "3001"; }

  // The status colours.
  static constexpr std::uint32_t kStatusDoneColour = 0xDDEDD7;     // red 215, green 237, blue 221
  static constexpr std::uint32_t kStatusFailedColour = 0xD7D7FD;   // red 253, green 215, blue 215
  static constexpr std::uint32_t kStatusErrorColour = 0x6666FF;    // red 255, green 102, blue 102
  static constexpr std::uint32_t kStatusOtherColour = 0xEFE5E5;    // red 229, green 229, blue 239

 private:
  // Occurrence 1 of tag into the field buffer (emptied first): the engine's result.
  int ReadIntoBuffer(int tag);
  // The same as text: "" unless the result is > 0.
  std::string FieldText(int tag);

  std::vector<char> fieldBuffer_;
  int cursor_ = 0;
};
