#include "engine/index/index_check.h"

#include <algorithm>

#include "engine/index/content_hash.h"
#include "engine/index/posting_codec.h"

namespace tyxo::ix {
namespace {

constexpr std::size_t kMaxListed = 20;  // errors named one by one; the rest are counted
constexpr std::size_t kMaxTermBytes = 30;

// An order-free sum of (term, MFN) pairs, so that postings read by term and term lists read by
// MFN can be compared without holding either.
struct PairSum {
  std::uint64_t sum = 0;
  std::int64_t count = 0;
  void Add(std::string_view term, int mfn) {
    sum += Hasher(static_cast<std::uint64_t>(mfn)).Add(term).Digest();
    ++count;
  }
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

class Findings {
 public:
  explicit Findings(IndexCheckReport& r) : r_(r) {}
  ~Findings() {
    if (unlisted_ > 0)
      r_.errors.push_back("the inverted file: " + std::to_string(unlisted_) + " more damaged places");
  }
  void Error(const std::string& what) {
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

Sums CheckPostings(Connection& sql, Findings& found, IndexCheckReport& report) {
  Sums sums;
  PairSum& pairs = sums.pairs;
  std::string term;
  int lastMfn = 0;
  std::vector<Posting> ps;
  auto s = sql.Prepare(
      "SELECT term, first, count, data, typeof(term) = 'blob' AND typeof(first) = 'integer' AND"
      " typeof(count) = 'integer' AND typeof(data) = 'blob' FROM postings ORDER BY term, first");
  while (s->Step()) {
    const std::string_view t = s->Blob(0);
    const std::int64_t first = s->Int(1), count = s->Int(2);
    ++report.blocks;
    // Keys are compared as BLOBs: a term stored as another type is never found.
    if (s->Int(4) == 0) found.Error("a block of " + Quoted(t) + " holds a value of the wrong type");
    if (t != term) {
      term.assign(t);
      lastMfn = 0;
      ++report.terms;
      if (term.empty() || term.size() > kMaxTermBytes) found.Error("a term of " + std::to_string(term.size()) + " bytes");
    }
    ps.clear();
    if (!DecodeBlock(s->Blob(3), ps) || ps.empty()) {
      found.Error("the postings of " + Quoted(term) + " from MFN " + std::to_string(first) + " cannot be decoded");
      continue;
    }
    report.postings += static_cast<std::int64_t>(ps.size());
    if (static_cast<std::int64_t>(ps.size()) != count || ps.front().mfn != first)
      found.Error("a block of " + Quoted(term) + " says it holds " + std::to_string(count) + " postings from MFN " +
                  std::to_string(first) + ", but holds " + std::to_string(ps.size()) + " from MFN " +
                  std::to_string(ps.front().mfn));
    if (ps.front().mfn < 1 || ps.front().mfn <= lastMfn || !std::is_sorted(ps.begin(), ps.end()))
      found.Error("the postings of " + Quoted(term) + " are out of order at MFN " + std::to_string(ps.front().mfn));
    for (std::size_t i = 0; i < ps.size(); ++i) {
      if (i == 0 || ps[i].mfn != ps[i - 1].mfn) pairs.Add(term, ps[i].mfn);
      sums.postings.Add(term, ps[i]);
    }
    lastMfn = ps.back().mfn;
  }
  return sums;
}

// Adds the postings the definition makes of the record as it was indexed.
void AddExtracted(const TermExtractor& extractor, Record indexed, int mfn, Sums& sums) {
  std::vector<TermPosting> postings;
  indexed.mfn = mfn;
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
    terms.clear();
    if (!DecodeTermList(s->Blob(2), terms) || !std::is_sorted(terms.begin(), terms.end()) ||
        std::adjacent_find(terms.begin(), terms.end()) != terms.end()) {
      found.Error("the term list of MFN " + std::to_string(mfn) + " is damaged");
      continue;
    }
    for (const auto& t : terms) pairs.Add(t, mfn);
    countUnindexed(mfn);
    expected = std::max(expected, mfn + 1);
    sums.complete = sums.complete && sameBuild;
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
    if (RecordHash(rec, extractor->BuildHash()) == hash) {
      if (rc == kDeleted) ++changed;  // deleted since it was indexed
      if (sameBuild) AddExtracted(*extractor, rec, mfn, sums);
      continue;
    }
    std::vector<Record> versions;
    if (older) older(mfn, versions);
    const auto indexed = std::find_if(versions.begin(), versions.end(),
                                      [&](const Record& v) { return RecordHash(v, extractor->BuildHash()) == hash; });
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
  if (!extractor) sums.complete = false;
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
    Transaction t(sql, Transaction::kRead);
    if (db.Incomplete()) {
      found.Error("it is incomplete: a full reindex into it was interrupted; 'tyxo reindex' rebuilds it");
      return;
    }
    const Sums fromPostings = CheckPostings(sql, found, report);
    const Sums fromRecords = CheckRecords(sql, db, source, extractor, older, found, report);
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
