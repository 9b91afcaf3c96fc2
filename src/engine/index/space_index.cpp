/*
 * Turns a space's index operations into calls on the open file and reports their failures as a
 * negative status with a text in lastError_. SetInvertedFile and SetFst come first: later calls
 * ask NeedFile for the open database and NeedDefinition for usable formats. Searches, the
 * dictionary walk and postings run inside WithReadTransaction. Updates build a TermExtractor from
 * the stored definition and the current character tables, then hand it to the update or rebuild
 * functions. Between calls only the cursor and the last hits carry over, not a transaction.
 */
#include "engine/index/space_index.h"

#include <algorithm>
#include <atomic>

#include "engine/index/full_reindex.h"
#include "engine/index/index_updates.h"
#include "engine/index/search_eval.h"
#include "engine/index/search_parser.h"
#include "engine/index/stop_words.h"
#include "engine/index/term_extractor.h"
#include "platform/files.h"

namespace tyxo::ix {

SpaceIndex::SpaceIndex(IndexFormatCompiler compiler) : compiler_(std::move(compiler)) {}

int SpaceIndex::Fail(int status, std::string message) {
  lastError_ = std::move(message);
  return status;
}

// The old file and cursor go first, so a failed open leaves nothing of the previous file in use.
// Only a negative status counts as a failure: kAbsent passes through without touching lastError_.
int SpaceIndex::SetInvertedFile(const std::string& ixPath) {
  db_.Close();
  cursor_.Reset();
  ixPath_ = ixPath;
  if (ixPath.empty()) return kOk;
  std::string error;
  int rc = db_.Open(ixPath, error);
  if (rc < 0) return Fail(rc, error);
  return rc;
}

int SpaceIndex::CreateInvertedFile() {
  if (ixPath_.empty()) return Fail(kCannotOpen, "no inverted file is named");
  cursor_.Reset();
  std::string error;
  int rc = db_.Create(ixPath_, error);
  return rc < 0 ? Fail(rc, error) : rc;
}

// Failures are kept in fstStatus_ and fstError_ as well as returned, so that a later
// NeedDefinition can repeat them. hasFst_ is set before the file is read: it tells a definition
// that is present but unusable from none at all.
int SpaceIndex::SetFst(const std::string& fstPath) {
  hasFst_ = false;
  fst_.clear();
  formats_.reset();
  fstStatus_ = 0;
  fstError_.clear();
  std::string text;
  if (fstPath.empty() || !platform::FileExists(fstPath)) return kOk;
  hasFst_ = true;
  if (!platform::ReadRegularFile(fstPath, text)) {
    fstStatus_ = kCannotOpen;
    fstError_ = "the index definition " + fstPath + " cannot be read";
    return Fail(fstStatus_, fstError_);
  }
  FstParse parsed = ParseFst(text);
  if (!parsed.ok) {
    fstStatus_ = kSyntaxError;
    fstError_ = fstPath + ": " + parsed.error;
    return Fail(fstStatus_, fstError_);
  }
  fst_ = std::move(parsed.lines);
  int status = 0;
  std::string diagnostic;
  formats_ = compiler_ ? compiler_(fst_, status, diagnostic) : nullptr;
  if (!formats_) {
    // The stored status must be negative whenever formats_ is null. NeedDefinition tests only the
    // sign, and the updates dereference formats_ on its word.
    fstStatus_ = status < 0 ? status : kInternalError;
    fstError_ = fstPath + ": " + (compiler_ ? diagnostic : "no format compiler");
    return Fail(fstStatus_, fstError_);
  }
  return kOk;
}

int SpaceIndex::SetIndexAux(const std::string& stwPath) {
  stopWords_.clear();
  std::string text;
  if (stwPath.empty() || !platform::FileExists(stwPath)) return kOk;
  if (!platform::ReadRegularFile(stwPath, text)) return Fail(kCannotOpen, "the stop words " + stwPath + " cannot be read");
  stopWords_ = ParseStopWords(text);
  return kOk;
}

int SpaceIndex::NeedFile() {
  if (db_.IsOpen()) return kOk;
  return Fail(kCannotOpen, ixPath_.empty() ? "the space has no inverted file"
                                           : "the inverted file " + ixPath_ + " does not exist");
}

int SpaceIndex::NeedDefinition() {
  if (!hasFst_) return Fail(kCannotOpen, "the database has no index definition (no .fst file)");
  if (fstStatus_ < 0) return Fail(fstStatus_, fstError_);
  return kOk;
}

// The layout check, the incomplete test and fn share one read transaction, so they judge and read
// the same state of the file. A return or exception before Commit rolls back through the
// Transaction's destructor; a negative status from fn still commits, since nothing was written.
template <typename Fn>
int SpaceIndex::WithReadTransaction(Fn&& fn) {
  if (int rc = NeedFile(); rc != kOk) return rc;
  try {
    Transaction t(db_.Sql(), Transaction::kRead);
    db_.CheckLayout();
    // An empty file that a full rebuild never finished must not pass for an empty catalogue.
    if (db_.Incomplete())
      return Fail(kCorrupt, "the inverted file " + db_.HostPath() +
                                " is incomplete: a full reindex into it was interrupted; 'tyxo reindex' rebuilds it");
    int rc = fn();
    t.Commit();
    return rc;
  } catch (const IndexError& e) {
    return Fail(e.status, e.what());
  }
}

// Hits are collected in a local vector and moved to hits_ only on success, so a search that fails
// halfway leaves an empty result. Parsing comes before the transaction: a syntax error never opens
// one.
int SpaceIndex::Search(std::string_view expression, int nextMfn) {
  hits_.clear();
  if (int rc = NeedFile(); rc != kOk) return rc;
  SearchParse parsed = ParseSearch(expression, *CurrentCharTables());
  if (!parsed.root) return Fail(kSyntaxError, parsed.error);
  std::vector<int> hits;
  int rc = WithReadTransaction([&] {
    PostingTable table(db_);
    hits = EvaluateSearch(*parsed.root, table, nextMfn);
    return kOk;
  });
  if (rc < 0) return rc;
  hits_ = std::move(hits);
  return HitCount();
}

// With 5 hits, a request for 0..9 is clipped to 1..5 and returns 5; a request for 4..2 copies
// nothing and returns 0. The caller's array must have room for the clipped range.
int SpaceIndex::GetHitMfns(int first, int last, int* out) const {
  first = std::max(first, 1);
  last = std::min(last, HitCount());
  int n = 0;
  for (int i = first; i <= last; ++i) out[n++] = hits_[static_cast<size_t>(i - 1)];
  return n;
}

// The table lives for one transaction, while cursor_ keeps its place between calls; NextTerm and
// PrevTerm go on from it with a table of their own.
int SpaceIndex::SeekTerm(std::string_view key) {
  return WithReadTransaction([&] {
    PostingTable table(db_);
    return cursor_.Seek(table, key, *CurrentCharTables());
  });
}

int SpaceIndex::NextTerm() {
  return WithReadTransaction([&] {
    PostingTable table(db_);
    return cursor_.Next(table);
  });
}

int SpaceIndex::PrevTerm() {
  return WithReadTransaction([&] {
    PostingTable table(db_);
    return cursor_.Prev(table);
  });
}

int SpaceIndex::GetPostings(int first, int count, std::vector<Posting>& out) {
  out.clear();
  if (cursor_.position() != DictionaryCursor::Position::kAtTerm || first < 1 || count < 1) return 0;
  return WithReadTransaction([&] {
    PostingTable table(db_);
    // Postings are read from the start of the term and the unwanted head is dropped. For first = 3
    // and count = 2, up to 4 are requested and 2 erased; if the term has just 3, one remains. The
    // min keeps the erase within the vector when first lies past the end. Both operands are
    // widened before the addition, which could overflow an int.
    table.ReadPostings(cursor_.Term(), out, static_cast<size_t>(first - 1) + static_cast<size_t>(count));
    out.erase(out.begin(), out.begin() + std::min(out.size(), static_cast<size_t>(first - 1)));
    return static_cast<int>(out.size());
  });
}

int SpaceIndex::IndexRecord(RecordSource& source, int mfn) {
  if (int rc = NeedFile(); rc != kOk) return rc;
  if (int rc = NeedDefinition(); rc != kOk) return rc;
  TermExtractor extractor(fst_, *formats_, stopWords_, CurrentCharTables());
  std::string error;
  int rc = IndexOneRecord(db_, source, extractor, mfn, error);
  return rc < 0 ? Fail(rc, error) : rc;
}

int SpaceIndex::UpdateIndexRange(RecordSource& source, int from, int to) {
  if (int rc = NeedFile(); rc != kOk) return rc;
  if (int rc = NeedDefinition(); rc != kOk) return rc;
  TermExtractor extractor(fst_, *formats_, stopWords_, CurrentCharTables());
  std::string error;
  // The false leaves the records' hashes in force; ReindexRange passes true to index regardless of
  // them.
  int rc = UpdateRecordRange(db_, source, extractor, from, to, false, error);
  return rc < 0 ? Fail(rc, error) : rc;
}

// Without a usable definition the check still runs, but with a null extractor. Findings go into
// the report, so kOk does not mean that the file is sound.
int SpaceIndex::Check(RecordSource& source, const OlderVersions& older, IndexCheckReport& report) {
  if (int rc = NeedFile(); rc != kOk) return rc;
  const bool definition = hasFst_ && fstStatus_ >= 0 && formats_;
  if (!definition) {
    CheckInvertedFile(db_, source, nullptr, older, report);
  } else {
    TermExtractor extractor(fst_, *formats_, stopWords_, CurrentCharTables());
    CheckInvertedFile(db_, source, &extractor, older, report);
  }
  return kOk;
}

namespace {

// The records of a source up to the next MFN it had when a rebuild began; it remembers whether
// a record could not be read (damage of the master file, not of the index).
class FrozenSource final : public RecordSource {
 public:
  FrozenSource(RecordSource& source, int next) : source_(source), next_(next) {}
  int NextMfn() override { return next_; }
  int Read(int mfn, Record& record) override {
    const int rc = source_.Read(mfn, record);
    // Deleted and absent records are ordinary gaps in the MFNs, though their statuses are negative
    // too.
    if (rc < 0 && rc != kDeleted && rc != kNoSuchMfn) failed_ = true;
    return rc;
  }
  bool Failed() const { return failed_; }

 private:
  RecordSource& source_;
  int next_;
  std::atomic<bool> failed_{false};
};

}  // namespace

int SpaceIndex::ResetInvertedFile() {
  cursor_.Reset();
  std::string error;
  int rc = db_.Reset(ixPath_, error);
  return rc < 0 ? Fail(rc, error) : rc;
}

int SpaceIndex::ReindexRange(RecordSource& source, int from, int to) {
  if (int rc = NeedDefinition(); rc != kOk) return rc;
  int next = source.NextMfn();
  if (next < 0) return Fail(next, "the master file cannot be read");
  // If the next MFN is 101, the records are 1..100: a range of 1..100 is whole, 1..99 is not. An
  // empty master file with next = 1 is whole for from = 1, to = 0.
  const bool whole = from <= 1 && to >= next - 1;
  if (!db_.IsOpen()) {
    if (ixPath_.empty()) return NeedFile();
    // A file that cannot be opened as an inverted file is rebuilt from nothing.
    int rc = whole ? db_.Create(ixPath_, lastError_, true) : CreateInvertedFile();
    if (rc == kCorrupt && whole) rc = ResetInvertedFile();
    if (rc < 0) return Fail(rc, lastError_);
  }
  TermExtractor extractor(fst_, *formats_, stopWords_, CurrentCharTables());
  std::string error;
  if (!whole) {
    int rc = UpdateRecordRange(db_, source, extractor, from, to, true, error);
    return rc < 0 ? Fail(rc, error) : rc;
  }
  FrozenSource frozen(source, next);
  int rc = RebuildIndex(db_, frozen, extractor, error);
  // This must precede the kCorrupt test: emptying the inverted file again cannot cure an
  // unreadable master file.
  if (frozen.Failed()) return Fail(rc, error + "; 'tyxo check' tells what is wrong with the master file");
  if (rc == kCorrupt) {
    // Damage inside the file (the rebuild empties it first): rebuild it from nothing.
    if (int reset = ResetInvertedFile(); reset < 0) return reset;
    rc = RebuildIndex(db_, frozen, extractor, error);
  }
  // Records added while it ran (writers go on during a rebuild) are indexed right after it.
  for (int round = 0; rc >= 0 && round < 16; ++round) {
    const int now = source.NextMfn();
    if (now < 0) return Fail(now, "the master file cannot be read");
    if (now <= next) break;
    rc = UpdateRecordRange(db_, source, extractor, next, now - 1, true, error);
    next = now;
  }
  return rc < 0 ? Fail(rc, error) : rc;
}

}  // namespace tyxo::ix
