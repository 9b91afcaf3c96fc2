/*
 * Builds the sorted list of definitions by reading the table record by record, and manages the one
 * unsaved entry at its end. Load collects summaries in MFN order, lets a scratch grid sort them,
 * then rebuilds the entries in the sorted order, which also drops a pending entry.
 */
#include "defs/fdt_definition_list.h"

#include "db/database.h"
#include "db/subfields.h"
#include "engine/status.h"
#include "ui/grid_data.h"

FdtFieldSummary FdtDefinitionList::Summarize(CTyxoDatabase& db) {
  FdtFieldSummary s;
  s.tag = ReadWholeField(db, fdt21::kTag, 1);
  s.name = ReadWholeField(db, fdt21::kName, 1);
  s.typeCode = ReadWholeField(db, fdt21::kTypeCode, 1);
  s.repeatable = ReadWholeField(db, fdt21::kRepeatable, 1) == "1";
  const int count = db.GetOccurrenceCount(fdt21::kSubfield);
  for (int occ = 1; occ <= count; ++occ) {
    const std::string code = SubfieldText(ReadWholeField(db, fdt21::kSubfield, occ), 'c');
    // Only the first character of each code is kept, one per occurrence that has a code.
    if (!code.empty()) s.subfieldCodes += code[0];
  }
  return s;
}

void FdtDefinitionList::Load(CTyxoDatabase& db) {
  std::vector<FdtListEntry> read;
  const int last = db.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    // Skipped records leave gaps, so a list row cannot be turned into an MFN by counting; the MFN
    // travels with its summary.
    if (db.Read(mfn, false) != tyxo::kOk) continue;
    read.push_back({Summarize(db), mfn});
  }
  // The order is the grid's own sort of the tag and type columns, which compares numbers as
  // numbers and other text without regard to case; the entry's index rides in a third column.
  ui::GridData grid(static_cast<int>(read.size()), 3);
  for (int i = 0; i < grid.Rows(); ++i) {
    grid.Cell(i, 0).text = read[static_cast<size_t>(i)].summary.tag;
    grid.Cell(i, 1).text = read[static_cast<size_t>(i)].summary.typeCode;
    grid.Cell(i, 2).text = std::to_string(i);
  }
  grid.SortRows(0, grid.Rows() - 1, 0, 1, ui::kSortGenericAscending);
  entries_.clear();
  // Column 2 still holds each row's index in the unsorted vector, which brings back the whole
  // summary and its MFN.
  for (int i = 0; i < grid.Rows(); ++i) entries_.push_back(read[static_cast<size_t>(std::stoi(grid.Text(i, 2)))]);
}

int FdtDefinitionList::RowOfMfn(int mfn) const {
  // The pending entry has MFN 0, so without this test a search for 0 would return its row.
  if (mfn <= 0) return 0;
  for (int r = 1; r <= Count(); ++r)
    if (Row(r).mfn == mfn) return r;
  return 0;
}

void FdtDefinitionList::AppendPending(const FdtFieldSummary& like) {
  if (HasPending()) return;
  FdtListEntry pending{like, 0};
  pending.summary.tag = kPendingTag;
  entries_.push_back(pending);
}

void FdtDefinitionList::RemovePending() {
  if (HasPending()) entries_.pop_back();
}
