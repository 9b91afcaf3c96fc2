#pragma once
// What the Z39.50 dialog does to the work databases, without widgets: queueing a request again,
// deleting one retrieved record, inserting a retrieved record into the catalogue of a record
// session, and the size of zrecs.mst.
#include <string>

#include "db/record_store.h"

class CRecordSession;

// Queues request `id` again as a new pending request: its copy gets its own MFN as request id and
// status "0", and keeps the original's time, query, servers and limit. The new MFN, or a value
// below 1 when the original could not be read or the copy not added; the original is never
// written.
int RepeatZRequest(CRecordStore& requests, int id);

// Deletes retrieved record mfn: read with its lock, marked deleted, written, and its index
// entries taken out so that later listings skip it. False while the worker writes
// (ZDatabaseBusy) or when the record cannot be locked, read or written.
bool DeleteZRecord(CRecordStore& records, int mfn);

// Inserting retrieved record mfn into the session's catalogue.
struct ZInsertOutcome {
  enum Kind {
    kNothing,     // mfn below 1
    kNotStarted,  // the editor's unsaved record was not saved: nothing was done
    kCopyFailed,  // the record could not be copied: nothing saved, nothing marked
    kProblem,     // the quiet save reported `problem`; the retrieved record stays unmarked
    kInserted,    // saved, and the retrieved record marked with field 3001
  } kind = kNothing;
  std::string problem;
};
// Starts a new record in the session, copies the retrieved record into it (its leader positions
// into the session's leader fields) and saves it quietly with a control number. After a failed
// copy the session shows its record again.
ZInsertOutcome InsertZRecord(CRecordStore& records, int mfn, CRecordSession& session);

// The tagged text of retrieved record mfn (database code page), "" when it cannot be read.
std::string ZRecordText(CRecordStore& records, int mfn);

// The size of the work folder's zrecs.mst: bytes / 1024 + " Kb" ("0 Kb" when it cannot be read).
std::string ZRecordsSizeText();
