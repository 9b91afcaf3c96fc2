#pragma once
// The definition list of the field definition editor, without widgets: one entry per live
// record of the table (deleted and unreadable records are left out), in the grid's generic
// ascending order of tag, then type code. Each entry keeps the MFN it was read from.
//
// A pending entry ("???" in the tag column) stands for a definition added or copied but not yet
// saved; there is at most one and it is the last.
#include <string>
#include <vector>

#include "defs/fdt_detail_rows.h"

class CTyxoDatabase;

struct FdtListEntry {
  FdtFieldSummary summary;
  int mfn = 0;  // 0 for the pending entry
};

class FdtDefinitionList {
 public:
  static constexpr const char* kPendingTag = "???";

  // Reads every record of the database from MFN 1 without a lock.
  void Load(CTyxoDatabase& db);

  int Count() const { return static_cast<int>(entries_.size()); }
  // List row r (from 1) is entry r - 1.
  const FdtListEntry& Row(int r) const { return entries_[static_cast<size_t>(r - 1)]; }
  // The row showing the record mfn; 0 when none.
  int RowOfMfn(int mfn) const;

  bool HasPending() const { return !entries_.empty() && entries_.back().mfn == 0; }
  // Appends the pending entry: "???" followed by the other columns of `like`.
  void AppendPending(const FdtFieldSummary& like);
  void RemovePending();

  // The entry's record summary from the record the engine holds.
  static FdtFieldSummary Summarize(CTyxoDatabase& db);

 private:
  std::vector<FdtListEntry> entries_;
};
