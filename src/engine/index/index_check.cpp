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
  bool operator==(const PairSum&) const = default;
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

PairSum CheckPostings(Connection& sql, Findings& found, IndexCheckReport& report) {
  PairSum pairs;
  std::string term;
  int lastMfn = 0;
  std::vector<Posting> ps;
  auto s = sql.Prepare("SELECT term, first, count, data FROM postings ORDER BY term, first");
  while (s->Step()) {
    const std::string_view t = s->Blob(0);
    const std::int64_t first = s->Int(1), count = s->Int(2);
    ++report.blocks;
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
    for (std::size_t i = 0; i < ps.size(); ++i)
      if (i == 0 || ps[i].mfn != ps[i - 1].mfn) pairs.Add(term, ps[i].mfn);
    lastMfn = ps.back().mfn;
  }
  return pairs;
}

// The records table against the term lists and the records as stored.
PairSum CheckRecords(Connection& sql, IndexDb& db, RecordSource& source, const TermExtractor* extractor,
                     const OlderVersions& older, Findings& found, IndexCheckReport& report) {
  PairSum pairs;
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
  auto s = sql.Prepare("SELECT mfn, hash, terms FROM records ORDER BY mfn");
  while (s->Step()) {
    const int mfn = static_cast<int>(s->Int(0));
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
    if (mfn < 1 || mfn >= next) {
      ++pastNext;
      continue;
    }
    if (!extractor) continue;
    const int rc = source.Read(mfn, rec);
    if (rc != 0 && rc != kDeleted) {
      found.Error("MFN " + std::to_string(mfn) + " cannot be read to compare it with its index entry");
      continue;
    }
    if (RecordHash(rec, extractor->BuildHash()) == hash) {
      if (rc == kDeleted) ++changed;  // deleted since it was indexed
      continue;
    }
    std::vector<Record> versions;
    if (older) older(mfn, versions);
    const bool known = std::any_of(versions.begin(), versions.end(),
                                   [&](const Record& v) { return RecordHash(v, extractor->BuildHash()) == hash; });
    if (known || !sameBuild || (rc == kDeleted && versions.empty()))
      ++changed;
    else
      found.Error("MFN " + std::to_string(mfn) + ": its stored hash matches no version of the record");
  }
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
  return pairs;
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
    const PairSum fromPostings = CheckPostings(sql, found, report);
    const PairSum fromRecords = CheckRecords(sql, db, source, extractor, older, found, report);
    if (!(fromPostings == fromRecords))
      found.Error("the postings (" + std::to_string(fromPostings.count) + " term and MFN pairs) and the term lists " +
                  "of the records (" + std::to_string(fromRecords.count) + ") do not agree");
    t.Commit();
  } catch (const IndexError& e) {
    found.Error(e.what());
  }
}

}  // namespace tyxo::ix
