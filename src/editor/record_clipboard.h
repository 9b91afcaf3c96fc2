#pragma once
// The record clipboard: one record held for the whole process as the working record (slot 0) of
// the main frame's clipboard database (c:\temp\temp.mst, never written), with the LDR= base of
// the record view that filled it. Any record view copies its working record in (unsaved edits
// included) and pastes it into a new record or over an MFN of its own catalogue, even one whose
// leader fields live under another base.
#include <array>
#include <optional>
#include <string>

#include "db/database.h"

// What a paste takes from the clipboard.
struct ClipboardRecord {
  std::string text;  // the tagged text, database code page
  int base = 9999;   // the LDR= base of the view that filled the clipboard (9999: none)
  // Occurrence 1 of the leader fields base + 5, 6, 7, 17 and 18 (Windows text); none when the
  // clipboard record does not hold the field.
  std::array<std::optional<std::string>, 5> leader;
};

class RecordClipboard {
 public:
  // db: the open clipboard database (a copy shares its space); base: where the base is kept.
  RecordClipboard(CTyxoDatabase db, int& base) : db_(db), base_(base) {}

  // The process's clipboard: the main frame's database and the base it keeps, or those given to
  // Use where no main frame exists; none without either.
  static std::optional<RecordClipboard> Process();
  static void Use(CTyxoDatabase* db, int* base);
  // True once any view filled the clipboard.
  static bool Filled();

  // The working record of `from` becomes the clipboard's record, with its view's base.
  void Fill(const CTyxoDatabase& from, int base);
  ClipboardRecord Content();
  CTyxoDatabase& Database() { return db_; }

 private:
  CTyxoDatabase db_;
  int& base_;
};

// The leader fields of a record into which a clipboard record was just loaded, for a view whose
// base is targetBase. before[i] is how many occurrences of field record.base + position i the
// working record held before the load, so that the clipboard's own occurrence is the one taken
// out. A leader field the clipboard record holds moves to the target's base (under base 9999 it
// is only taken out); one it does not hold leaves the target's field alone.
void RemapLeaderFields(CTyxoDatabase& db, const ClipboardRecord& record, int targetBase, const std::array<int, 5>& before);
