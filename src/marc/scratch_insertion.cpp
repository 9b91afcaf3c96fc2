/*
 * Takes a scratch record through start, copy, save and flag, in that order, and leaves at the
 * first step that does not succeed with the result kind for it. The batch loop reads that kind to
 * decide whether to stop, count the record or simply go on.
 */
#include "marc/scratch_insertion.h"

#include "editor/record_session.h"
#include "marc/scratch_database.h"

CScratchInsertion::CScratchInsertion(CScratchDatabase& scratch, CRecordSession& session)
    : scratch_(scratch), session_(session) {}

InsertResult CScratchInsertion::InsertOne(int mfn, bool batch, bool autonumber) {
  if (!session_.StartImportedRecord()) return {InsertResult::Kind::NotStarted, {}};
  const int copied = scratch_.Store().CopyToCatalogue(mfn, session_.Database(), session_.Settings().ldrBase);
  if (copied != 0) {
    session_.AbandonImportedRecord();
    return {InsertResult::Kind::NotCopied, "Scratch record " + std::to_string(mfn) +
                                               " could not be copied into the catalogue (engine code " +
                                               std::to_string(copied) + "). Nothing was saved."};
  }
  std::string problem = session_.SaveRecordQuiet(batch, autonumber);
  if (!problem.empty()) return {InsertResult::Kind::Warned, std::move(problem)};
  // Flagging comes last, so a record whose copy or save reported a problem is never marked. The
  // catalogue record already exists here, hence a warning rather than NotCopied.
  if (!scratch_.MarkCopied(mfn))
    return {InsertResult::Kind::Warned,
            "The record was saved in the catalogue, but scratch record " + std::to_string(mfn) +
                " could not be marked as inserted."};
  return {InsertResult::Kind::Inserted, {}};
}

int CScratchInsertion::InsertAll(bool autonumber, const Done& done) {
  int saved = 0;
  // Read once, so the loop's end stays fixed while records are being flagged.
  const int last = scratch_.LastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    if (scratch_.IsDeleted(mfn)) continue;
    const InsertResult result = InsertOne(mfn, true, autonumber);
    if (result.kind == InsertResult::Kind::NotStarted) break;
    if (result.kind != InsertResult::Kind::NotCopied) ++saved;
    if (done) done(mfn, result);
  }
  // A batch save leaves the rows of the record shown before: the editor shows what it now holds.
  if (saved > 0) session_.GoToRecord(session_.CurrentMfn());
  return saved;
}
