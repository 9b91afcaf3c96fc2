#pragma once
// CScratchDatabase: the import's scratch database z392.mst in the work folder, master file only.
// Imported records wait in it, as the ISO 2709 reader made them (the leader in field 3000),
// until they are deleted or the whole database is emptied; a record copied into a catalogue
// carries field 3001 "1". It keeps its records from one run of the program to the next.
//
// The object opens the database (creating it when missing) and closes it when told; every other
// operation works on the open store.
#include <array>
#include <string>
#include <vector>

#include "db/record_store.h"
#include "editor/field_list.h"

// One listed scratch record: its MFN, the four cells of the result grid (main or added entry,
// title, edition, publication) and whether it was copied into a catalogue.
struct ScratchRow {
  int mfn = 0;
  std::array<std::string, 4> cells;
  bool copied = false;
};

class CScratchDatabase {
 public:
  // The listing's page size.
  static constexpr int kPageSize = 100;

  // The database's path: the work folder + "z392.mst".
  static std::string Path();

  // Creates the database when no file of its name exists, then opens it master-only: the
  // engine's result, negative when it cannot be opened.
  int Open();
  void Close();

  CRecordStore& Store() { return store_; }
  int LastMfn() { return store_.GetLastMfn(); }

  // Adds a record's tagged text (Windows text) without a lock: the new MFN, or <= 0 when the
  // record could not be stored.
  int Add(const std::string& taggedText);

  // Up to kPageSize records from firstMfn upward, deleted ones passed over; the listing ends at
  // the first record that cannot be read.
  std::vector<ScratchRow> Page(int firstMfn);
  // Whether record mfn reads as logically deleted.
  bool IsDeleted(int mfn);

  // Flags record mfn as copied into a catalogue (field 3001 "1", added once): false when the
  // record could not be read or written.
  bool MarkCopied(int mfn);
  // Marks record mfn deleted: false when it could not be read or written.
  bool MarkDeleted(int mfn);
  // Empties the database by creating it anew (master file only) and opens it again: negative
  // when either failed.
  int Recreate();

  // Record mfn's fields for the record viewer (its dump parsed, database code page); the record
  // stays the store's current record. False when it cannot be read or dumped.
  bool ReadFields(int mfn, CFieldList& fields);

 private:
  CRecordStore store_;
};
