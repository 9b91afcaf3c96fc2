/*
 * Compares the two halves of an inverted file without holding either in memory. Within one read
 * transaction, a pass over the postings in term order and a pass over the records in MFN order
 * each add up a Sums, and equal sums are taken to mean equal contents. The (term, MFN) pairs are
 * compared first, the whole postings only when all records could be extracted again as they were
 * indexed. Damage goes through Findings into the report's errors; what is merely out of date
 * becomes a note.
 */
#include "engine/index/index_check.h"

#include <algorithm>

#include "engine/index/compact_codec.h"
#include "engine/index/content_hash.h"
#include "engine/index/posting_codec.h"
#include "engine/index/posting_table.h"

namespace tyxo::ix {
namespace {

constexpr std::size_t kMaxListed = 20;  // errors named one by one; the rest are counted
constexpr std::size_t kMaxTermBytes = 30;

// An order-free sum of (term, MFN) pairs, so that postings read by term and term lists read by
// MFN can be compared without holding either.
struct PairSum {
  // Unsigned sums wrap and stay free of order, and a pair added twice changes the sum, where XOR
  // would cancel it. Equal sums make equal contents very likely, not certain.
  std::uint64_t sum = 0;
  std::int64_t count = 0;
  void Add(std::string_view term, int mfn) {
    sum += Hasher(static_cast<std::uint64_t>(mfn)).Add(term).Digest();
    ++count;
  }
  // A posting whose id, occ or seq changed keeps its (term, MFN) pair, so only this sum shows the
  // change.
  void Add(std::string_view term, const Posting& p) {
    sum += Hasher(static_cast<std::uint64_t>(p.mfn))
               .Add(term)
               .Add(static_cast<std::uint64_t>(p.id))
               .Add(static_cast<std::uint64_t>(p.occ))
               .Add(static_cast<std::uint64_t>(p.seq))
               .Digest();
    ++count;
  }
  bool operator==(const PairSum&) const = default;
};

// What the two passes add up: (term, MFN) pairs, and whole postings.
struct Sums {
  PairSum pairs;
  PairSum postings;
  bool complete = true;  // postings: every record was extracted again
};

// The line for the errors not listed is added by the destructor, so the report is complete only
// once this object is gone.
class Findings {
 public:
  explicit Findings(IndexCheckReport& r) : r_(r) {}
  ~Findings() {
    if (unlisted_ > 0)
      r_.errors.push_back("the inverted file: " + std::to_string(unlisted_) + " more damaged places");
  }
  void Error(const std::string& what) {
    // Errors the caller already had in the report count too. With 25 findings and an empty report,
    // 20 are listed and the last line says 5 more.
    if (r_.errors.size() < kMaxListed)
      r_.errors.push_back("the inverted file: " + what);
    else
      ++unlisted_;
  }

 private:
  IndexCheckReport& r_;
  std::size_t unlisted_ = 0;
};

std::string Quoted(std::string_view term) { return "\"" + std::string(term) + "\""; }

void QuickCheck(Connection& sql, Findings& found) {
  auto s = sql.Prepare("PRAGMA quick_check(20)");
  while (s->Step()) {
    const std::string line(s->Blob(0));
    if (line == "ok") return;
    found.Error("SQLite's check: " + line);
  }
}

// The key a (term, MFN) pair is summed under: the term, or in layout 2 for a numbered term its
// number (record term lists name such terms by number). Terms hold no NUL byte, so a key that
// starts with one is a number.
std::string NumberKey(std::int64_t id) { return std::string(1, '\0') + std::to_string(id); }

// Checks the blocks of the terms in dictionary order, adding up what they hold.
class BlockChecker {
 public:
  BlockChecker(const PostingTable& table, Findings& found, IndexCheckReport& report, Sums& sums)
      : table_(table), found_(found), report_(report), sums_(sums) {}

  // A term's first block follows.
  void StartTerm(std::string_view term, std::string key) {
    term_.assign(term);
    key_ = std::move(key);
    lastMfn_ = 0;
    ++report_.terms;
    if (term_.empty() || term_.size() > kMaxTermBytes) found_.Error("a term of " + std::to_string(term_.size()) + " bytes");
  }
  // `first` < 0: the postings kept in a dictionary row (no count or first MFN stored).
  void Block(std::int64_t first, std::int64_t count, std::string_view data, bool typesOk) {
    ++report_.blocks;
    // Keys are compared as BLOBs: a term stored as another type is never found.
    if (!typesOk) found_.Error("a block of " + Quoted(term_) + " holds a value of the wrong type");
    ps_.clear();
    if (!table_.Decode(data, first < 0 ? 0 : static_cast<int>(first), ps_) || ps_.empty()) {
      // Such a block adds nothing to the sums, so the comparison at the end will as a rule report
      // a disagreement as well.
      found_.Error("the postings of " + Quoted(term_) + " from MFN " + std::to_string(std::max<std::int64_t>(first, 0)) +
                   " cannot be decoded");
      return;
    }
    report_.postings += static_cast<std::int64_t>(ps_.size());
    if (first >= 0 && (static_cast<std::int64_t>(ps_.size()) != count || ps_.front().mfn != first))
      found_.Error("a block of " + Quoted(term_) + " says it holds " + std::to_string(count) + " postings from MFN " +
                   std::to_string(first) + ", but holds " + std::to_string(ps_.size()) + " from MFN " +
                   std::to_string(ps_.front().mfn));
    // The blocks of a term may not share an MFN: after a block ending at MFN 90, one starting at
    // 90 is reported, one starting at 91 is not. StartTerm sets lastMfn_ to 0 for the first block.
    if (ps_.front().mfn < 1 || ps_.front().mfn <= lastMfn_ || !std::is_sorted(ps_.begin(), ps_.end()))
      found_.Error("the postings of " + Quoted(term_) + " are out of order at MFN " + std::to_string(ps_.front().mfn));
    for (std::size_t i = 0; i < ps_.size(); ++i) {
      // Postings with MFNs 5, 5, 7 are two pairs but three postings. Pairs go under key_, as the
      // term lists of the records name the term; postings go under the term itself, as the
      // extractor returns it.
      if (i == 0 || ps_[i].mfn != ps_[i - 1].mfn) sums_.pairs.Add(key_, ps_[i].mfn);
      sums_.postings.Add(term_, ps_[i]);
    }
    lastMfn_ = ps_.back().mfn;
  }

 private:
  const PostingTable& table_;  // decodes the blocks of the file's layout
  Findings& found_;
  IndexCheckReport& report_;
  Sums& sums_;
  std::string term_, key_;
  int lastMfn_ = 0;
  std::vector<Posting> ps_;
};

void CheckTermKeyedPostings(Connection& sql, BlockChecker& blocks) {
  std::string term;
  bool any = false;
  auto s = sql.Prepare(
      "SELECT term, first, count, data, typeof(term) = 'blob' AND typeof(first) = 'integer' AND"
      " typeof(count) = 'integer' AND typeof(data) = 'blob' FROM postings ORDER BY term, first");
  while (s->Step()) {
    const std::string_view t = s->Blob(0);
    // `any` is needed for an empty term in the first row, which would otherwise equal the initial
    // empty string and never be started.
    if (!any || t != term) {
      any = true;
      term.assign(t);
      blocks.StartTerm(term, term);
    }
    blocks.Block(s->Int(1), s->Int(2), s->Blob(3), s->Int(4) != 0);
  }
}

void CheckNumberedPostings(Connection& sql, BlockChecker& blocks, Findings& found) {
  auto s = sql.Prepare(
      "SELECT term, id, data, typeof(term) = 'blob' AND ((typeof(id) = 'integer' AND data IS NULL) OR"
      " (id IS NULL AND typeof(data) = 'blob')) FROM terms ORDER BY term");
  auto numbered = sql.Prepare(
      "SELECT first, count, data, typeof(first) = 'integer' AND typeof(count) = 'integer' AND"
      " typeof(data) = 'blob' FROM postings WHERE id = ?1 ORDER BY first");
  while (s->Step()) {
    const std::string term(s->Blob(0));
    const bool typesOk = s->Int(3) != 0;
    if (s->IsNull(1)) {
      blocks.StartTerm(term, term);
      blocks.Block(-1, 0, s->Blob(2), typesOk);
      continue;
    }
    if (!typesOk) found.Error("the dictionary row of " + Quoted(term) + " holds a value of the wrong type");
    const std::int64_t id = s->Int(1);
    numbered->Reset();
    numbered->Bind(1, id);
    // A numbered term without blocks left is no longer in the dictionary.
    for (bool first = true; numbered->Step(); first = false) {
      if (first) blocks.StartTerm(term, NumberKey(id));
      blocks.Block(numbered->Int(0), numbered->Int(1), numbered->Blob(2), numbered->Int(3) != 0);
    }
  }
  auto shared = sql.Prepare("SELECT count(*) FROM (SELECT id FROM terms WHERE id IS NOT NULL GROUP BY id HAVING count(*) > 1)");
  if (shared->Step() && shared->Int(0) > 0)
    found.Error(std::to_string(shared->Int(0)) + " term numbers belong to more than one term");
  // The loop above does not reach blocks whose number is missing from the dictionary. The inner IS
  // NOT NULL matters: with a NULL in the list, NOT IN is never true and no such block would be
  // counted.
  auto orphans = sql.Prepare("SELECT count(*) FROM postings WHERE id NOT IN (SELECT id FROM terms WHERE id IS NOT NULL)");
  if (orphans->Step() && orphans->Int(0) > 0)
    found.Error(std::to_string(orphans->Int(0)) + " posting blocks belong to no term");
}

Sums CheckPostings(IndexDb& db, Findings& found, IndexCheckReport& report) {
  Sums sums;
  const PostingTable table(db);
  BlockChecker blocks(table, found, report, sums);
  if (db.FileLayout() == Layout::kTermKeyed)
    CheckTermKeyedPostings(db.Sql(), blocks);
  else
    CheckNumberedPostings(db.Sql(), blocks, found);
  return sums;
}

// The pair keys of a stored term list; false when it is damaged.
bool DecodeKeys(Layout layout, std::string_view data, std::vector<std::string>& keys) {
  keys.clear();
  if (layout == Layout::kTermKeyed)
    return DecodeTermList(data, keys) && std::is_sorted(keys.begin(), keys.end()) &&
           std::adjacent_find(keys.begin(), keys.end()) == keys.end();
  std::vector<std::int64_t> ids;
  // Both lists must rise strictly, or a repeated entry would be added to the sum twice.
  // greater_equal finds the first pair of numbers that does not rise: 4, 9, 9 stops at the two
  // nines.
  if (!DecodeTermRefs(data, ids, keys) || !std::is_sorted(keys.begin(), keys.end()) ||
      std::adjacent_find(keys.begin(), keys.end()) != keys.end() ||
      std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) != ids.end())
    return false;
  // Added only after the order was checked, since number keys do not sort as numbers: "10" comes
  // before "9".
  for (std::int64_t id : ids) keys.push_back(NumberKey(id));
  return true;
}

// Adds the postings the definition makes of the record as it was indexed.
void AddExtracted(const TermExtractor& extractor, Record indexed, int mfn, Sums& sums) {
  std::vector<TermPosting> postings;
  indexed.mfn = mfn;
  // One failed extraction makes the sum of whole postings useless; clearing `complete` drops that
  // comparison but leaves the one of pairs.
  if (extractor.Extract(indexed, postings) < 0) {
    sums.complete = false;
    return;
  }
  for (const TermPosting& tp : postings) sums.postings.Add(tp.term, tp.posting);
}

// The records table against the term lists and the records as stored.
Sums CheckRecords(Connection& sql, IndexDb& db, RecordSource& source, const TermExtractor* extractor,
                  const OlderVersions& older, Findings& found, IndexCheckReport& report) {
  Sums sums;
  PairSum& pairs = sums.pairs;
  const int next = source.NextMfn();
  // Hashes are only compared against the definition the file says it was built with.
  const bool sameBuild = extractor && db.Meta("definition") == std::to_string(extractor->DefinitionHash()) &&
                         db.Meta("tables") == std::to_string(extractor->TablesHash());
  std::int64_t changed = 0, pastNext = 0, unindexed = 0;
  int expected = 1;  // the next MFN that should have a row when it is active
  Record rec;
  std::vector<std::string> terms;
  // Reads the records between the last row and upTo, which have no row of their own. When row 4
  // follows row 1, it reads MFNs 2 and 3 and counts those that are active; a deleted one returns
  // another status and is not counted.
  auto countUnindexed = [&](int upTo) {
    if (!extractor) return;
    for (; expected < upTo && expected < next; ++expected)
      if (source.Read(expected, rec) == 0) ++unindexed;
  };
  auto s = sql.Prepare(
      "SELECT mfn, hash, terms, typeof(hash) = 'integer' AND typeof(terms) = 'blob' FROM records ORDER BY mfn");
  while (s->Step()) {
    const int mfn = static_cast<int>(s->Int(0));
    if (s->Int(3) == 0) found.Error("the entry of MFN " + std::to_string(mfn) + " holds a value of the wrong type");
    const auto hash = static_cast<std::uint64_t>(s->Int(1));
    ++report.records;
    if (!DecodeKeys(db.FileLayout(), s->Blob(2), terms)) {
      found.Error("the term list of MFN " + std::to_string(mfn) + " is damaged");
      continue;
    }
    for (const auto& t : terms) pairs.Add(t, mfn);
    countUnindexed(mfn);
    expected = std::max(expected, mfn + 1);
    sums.complete = sums.complete && sameBuild;
    // The pairs of such a row have been added already, so it still takes part in that comparison,
    // but there is no record to extract postings from.
    if (mfn < 1 || mfn >= next) {
      ++pastNext;
      sums.complete = false;
      continue;
    }
    if (!extractor) continue;
    const int rc = source.Read(mfn, rec);
    if (rc != 0 && rc != kDeleted) {
      found.Error("MFN " + std::to_string(mfn) + " cannot be read to compare it with its index entry");
      sums.complete = false;
      continue;
    }
    // An equal hash means the postings can be extracted from the record as it stands, even when it
    // was deleted afterwards and the index not yet updated.
    if (RecordHash(rec, extractor->BuildHash()) == hash) {
      if (rc == kDeleted) ++changed;  // deleted since it was indexed
      if (sameBuild) AddExtracted(*extractor, rec, mfn, sums);
      continue;
    }
    std::vector<Record> versions;
    if (older) older(mfn, versions);
    const auto indexed = std::find_if(versions.begin(), versions.end(),
                                      [&](const Record& v) { return RecordHash(v, extractor->BuildHash()) == hash; });
    // Three cases are not damage: an older version matches; the file was built with another
    // definition, so hashes cannot be compared; or the record is deleted and has no older versions
    // to try. Only the first, with the same build, can be extracted again.
    if (indexed != versions.end() || !sameBuild || (rc == kDeleted && versions.empty())) {
      ++changed;
      if (indexed != versions.end() && sameBuild)
        AddExtracted(*extractor, *indexed, mfn, sums);
      else
        sums.complete = false;
    } else {
      found.Error("MFN " + std::to_string(mfn) + ": its stored hash matches no version of the record");
      sums.complete = false;
    }
  }
  // An empty records table never enters the loop, so without a definition `complete` has to be
  // cleared here.
  if (!extractor) sums.complete = false;
  // The records after the last row: with a last row of 95 and next = 101, MFNs 96 to 100.
  countUnindexed(next);
  if (changed > 0)
    report.notes.push_back("the inverted file: " + std::to_string(changed) +
                           " records changed since they were indexed ('tyxo reindex' or an index update brings "
                           "them up to date)");
  if (unindexed > 0)
    report.notes.push_back("the inverted file: " + std::to_string(unindexed) + " records are not indexed");
  if (pastNext > 0)
    report.notes.push_back("the inverted file: " + std::to_string(pastNext) + " indexed MFNs lie past the next MFN");
  if (extractor && !sameBuild)
    report.notes.push_back("the inverted file was built with another index definition or other character tables");
  return sums;
}

}  // namespace

void CheckInvertedFile(IndexDb& db, RecordSource& source, const TermExtractor* extractor,
                       const OlderVersions& older, IndexCheckReport& report) {
  Findings found(report);
  try {
    Connection& sql = db.Sql();
    QuickCheck(sql, found);
    // Both passes must see the same state of the file; a writer committing between them would make
    // the sums differ.
    Transaction t(sql, Transaction::kRead);
    if (db.Incomplete()) {
      found.Error("it is incomplete: a full reindex into it was interrupted; 'tyxo reindex' rebuilds it");
      return;
    }
    // Has to come before the passes, which choose their queries and their decoding by the layout.
    db.CheckLayout();
    const Sums fromPostings = CheckPostings(db, found, report);
    const Sums fromRecords = CheckRecords(sql, db, source, extractor, older, found, report);
    // The wider comparison is made only when the pairs agree, so one disagreement is not reported
    // twice.
    if (!(fromPostings.pairs == fromRecords.pairs))
      found.Error("the postings (" + std::to_string(fromPostings.pairs.count) + " term and MFN pairs) and the " +
                  "term lists of the records (" + std::to_string(fromRecords.pairs.count) + ") do not agree");
    else if (fromRecords.complete && !(fromPostings.postings == fromRecords.postings))
      found.Error("the postings (" + std::to_string(fromPostings.postings.count) + ") differ from what the index " +
                  "definition makes of the records as they were indexed (" +
                  std::to_string(fromRecords.postings.count) + ")");
    t.Commit();
  } catch (const IndexError& e) {
    found.Error(e.what());
  }
}

}  // namespace tyxo::ix
