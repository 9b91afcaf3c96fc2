#pragma once
// CScratchInsertion: copies scratch records into the catalogue of a record session, as new
// records saved with the session's quiet save.
//
// For each record the session starts a new record, the scratch record's fields are copied into
// it (without the leader and copied-flag fields; the leader positions go into the session's
// leader fields unless its leader base is 9999) and the quiet save writes it. A save that reports
// nothing flags the scratch record as copied (field 3001); a save with warnings still saved the
// record but leaves it unflagged, so the cataloguer sees it again. A record that could not be
// copied is not saved and not flagged: the session goes back to the record it showed.
#include <functional>
#include <string>

class CRecordSession;
class CScratchDatabase;

struct InsertResult {
  enum class Kind {
    Inserted,    // saved and flagged as copied
    Warned,      // text: the quiet save's report (the record was saved unless the write failed)
    NotCopied,   // text: why nothing was saved
    NotStarted,  // the session kept its record (its own save of pending edits did not happen)
  };
  Kind kind = Kind::NotStarted;
  std::string text;
};

class CScratchInsertion {
 public:
  CScratchInsertion(CScratchDatabase& scratch, CRecordSession& session);

  // One scratch record; batch skips the validation format and the redisplay of the saved record.
  InsertResult InsertOne(int mfn, bool batch, bool autonumber);

  // Every scratch record from MFN 1 to the last in batch mode, those marked deleted passed over;
  // done is told each record tried, with its result. The loop stops when the session does not
  // start a record. Afterwards the session shows the record it last saved. The number of records
  // saved.
  using Done = std::function<void(int mfn, const InsertResult& result)>;
  int InsertAll(bool autonumber, const Done& done);

 private:
  CScratchDatabase& scratch_;
  CRecordSession& session_;
};
