/*
 * Walks the worksheet records by MFN, reads each with its lock, deletes the first matching line
 * and writes the worksheet back. Deleted records and worksheets without the tag are unlocked and
 * appear in neither result list. A failure on one record is noted and the walk goes on.
 */
#include "defs/worksheet_tag_removal.h"

#include "db/database.h"
#include "db/fmt21_record.h"
#include "db/subfields.h"
#include "defs/fdt_detail_rows.h"
#include "engine/status.h"
#include "platform/files.h"

WorksheetTagRemoval RemoveTagFromWorksheets(const std::string& fmtPath, const std::string& tag) {
  WorksheetTagRemoval result;
  if (!platform::FileExists(fmtPath)) return result;
  CTyxoDatabase db;
  if (db.Open(fmtPath) < 0) return result;
  const int last = db.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int status = db.Read(mfn, true);
    if (status == tyxo::kDeleted) {
      db.UnlockRecord();
      continue;
    }
    const std::string name = status == tyxo::kOk ? ReadWholeField(db, fmt21::kName, 1) : "";
    int line = 0;
    const int count = status == tyxo::kOk ? db.GetOccurrenceCount(fmt21::kLine) : 0;
    // For lines keyed 100, 245, 245 and the tag 245, line becomes 2 and the third line stays.
    // Occurrences count from 1, so 0 means no match.
    for (int occ = 1; occ <= count && line == 0; ++occ)
      if (SubfieldText(ReadWholeField(db, fmt21::kLine, occ), '1') == tag) line = occ;
    if (status == tyxo::kOk && line == 0) {
      db.UnlockRecord();
      continue;
    }
    if (status != tyxo::kOk) {
      // Locked elsewhere or unreadable: its lines are unknown, so it is named as not changed.
      result.unchanged.push_back("MFN " + std::to_string(mfn));
      db.UnlockRecord();
      continue;
    }
    // A failed delete skips the write.
    if (db.DeleteField(fmt21::kLine, line) < 0 || db.Write(true) != tyxo::kOk) {
      result.unchanged.push_back(name);
      db.UnlockRecord();
      continue;
    }
    result.changed.push_back(name);
  }
  db.Close();
  return result;
}
