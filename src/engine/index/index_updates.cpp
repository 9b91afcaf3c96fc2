/*
 * Brings the stored postings of single records in line with what the index definition yields for
 * them now, in either file layout. Both entry points read a record, extract its sorted postings
 * and pass them to ReplaceRecordPostings, which sets them against the term list kept in the
 * record's row. Terms of the old list, the new one or both are then rewritten one at a time.
 * Postings and row must change in one transaction: a list that misses a term would leave that
 * term's postings behind at the next update.
 */
#include "engine/index/index_updates.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "engine/index/compact_codec.h"
#include "engine/index/content_hash.h"
#include "engine/index/posting_table.h"
#include "engine/index/record_table.h"

namespace tyxo::ix {
namespace {

// The most MFNs UpdateRecordRange handles in one write transaction, and so the most work a failure
// can undo.
constexpr int kBatch = 1024;

[[noreturn]] void Damaged(std::string_view term) {
  throw IndexError(kCorrupt, "the inverted file is damaged (postings of \"" + std::string(term) +
                                 "\"); rebuild it with a full reindex");
}

// Needs at least one posting, sorted by MFN, because the first MFN becomes the block's key. A
// single record with more than kBlockMax postings still gets one oversized block.
void WriteBlocks(PostingTable& table, const TermKey& key, std::span<const Posting> ps) {
  if (ps.size() <= kBlockMax) {
    table.PutBlock(key, ps.front().mfn, static_cast<int>(ps.size()), table.Encode(ps));
    return;
  }
  // Split into blocks of about kBlockTarget, never between postings of one MFN.
  size_t start = 0;
  while (start < ps.size()) {
    size_t end = std::min(ps.size(), start + kBlockTarget);
    while (end < ps.size() && ps[end].mfn == ps[end - 1].mfn) ++end;
    // A tail under half the target joins the last block. With 600 postings of distinct MFNs the
    // first block takes 256; the second would end at 512 and leave 88, so it runs to 600 and holds
    // 344.
    if (ps.size() - end < kBlockTarget / 2) end = ps.size();
    auto piece = ps.subspan(start, end - start);
    table.PutBlock(key, piece.front().mfn, static_cast<int>(piece.size()), table.Encode(piece));
    start = end;
  }
}

std::string KeyName(const TermKey& key) {
  return key.term.empty() && key.id ? "term number " + std::to_string(key.id) : std::string(key.term);
}

// Makes `fresh` (all of MFN mfn) the term's postings of that MFN.
void ApplyTerm(PostingTable& table, const TermKey& key, int mfn, std::span<const Posting> fresh) {
  auto block = table.BlockFor(key, mfn);
  if (!block) {
    if (!fresh.empty()) WriteBlocks(table, key, fresh);
    return;
  }
  std::vector<Posting> ps;
  ps.reserve(static_cast<size_t>(block->count) + fresh.size());
  if (!table.Decode(block->data, block->first, ps)) Damaged(KeyName(key));
  auto byMfn = [](const Posting& p, int m) { return p.mfn < m; };
  auto lo = std::lower_bound(ps.begin(), ps.end(), mfn, byMfn);
  auto hi = lo;
  while (hi != ps.end() && hi->mfn == mfn) ++hi;
  if (lo == hi && fresh.empty()) return;
  // Unchanged postings cost no write, which matters when a record is indexed again with most of
  // its terms as before.
  if (hi - lo == static_cast<std::ptrdiff_t>(fresh.size()) && std::equal(lo, hi, fresh.begin())) return;
  lo = ps.erase(lo, hi);
  ps.insert(lo, fresh.begin(), fresh.end());
  // The lowest MFN is part of the block's key. If a block holding MFNs 10 and 12 loses 10, it is
  // written under 12, and the row under 10 must go or both would cover 12.
  if (ps.empty() || ps.front().mfn != block->first) table.DeleteBlock(key, block->first);
  if (!ps.empty()) WriteBlocks(table, key, ps);
}

[[noreturn]] void DamagedTerms(int mfn) {
  throw IndexError(kCorrupt, "the inverted file is damaged (the terms of MFN " + std::to_string(mfn) +
                                 "); rebuild it with a full reindex");
}

// Layout 1: the old and new term lists walked together in byte order.
void ReplaceByTerm(PostingTable& table, RecordTable& records, int mfn, const std::vector<TermPosting>& ps,
                   bool keep, std::uint64_t hash) {
  // The old list comes from the record's row; a record not indexed yet has none, so all its terms
  // count as new.
  std::vector<std::string> oldTerms;
  if (auto entry = records.Get(mfn))
    if (!DecodeTermList(entry->terms, oldTerms)) DamagedTerms(mfn);
  std::vector<std::string> newTerms;
  std::vector<Posting> fresh;
  size_t i = 0, o = 0;
  while (i < ps.size() || o < oldTerms.size()) {
    // The next term of either list, in byte order.
    std::string_view term;
    // Taking the smaller head visits each term once. With old terms A, C and new terms B, C, A
    // comes first with no fresh postings and is cleared, B is added, and C is replaced in one
    // step. Both lists must be in byte order for this.
    if (i < ps.size() && (o == oldTerms.size() || ps[i].term <= oldTerms[o]))
      term = ps[i].term;
    else
      term = oldTerms[o];
    fresh.clear();
    while (i < ps.size() && ps[i].term == term) fresh.push_back(ps[i++].posting);
    if (!fresh.empty()) newTerms.emplace_back(term);
    std::string key(term);
    if (o < oldTerms.size() && oldTerms[o] == key) ++o;
    ApplyTerm(table, TermKey{key, 0}, mfn, fresh);
  }
  if (keep)
    records.Put(mfn, hash, EncodeTermList(newTerms));
  else
    records.Delete(mfn);
}

// Layout 2, a term kept in its dictionary row (or none yet): makes `fresh` its postings of `mfn`.
// Returns the number the term got when it now has postings of several records (it then moves to
// the posting blocks for good), 0 when it stays in its row, -1 when it is gone.
std::int64_t ApplyInline(PostingTable& table, const std::string& term, const std::optional<PostingTable::TermRow>& row,
                         int mfn, std::span<const Posting> fresh) {
  // Without a row the list starts empty, so a new term and a changed one take the same path.
  std::vector<Posting> ps;
  if (row && !DecodeCompactBlock(row->data, 0, ps)) Damaged(term);
  auto byMfn = [](const Posting& p, int m) { return p.mfn < m; };
  auto lo = std::lower_bound(ps.begin(), ps.end(), mfn, byMfn);
  auto hi = lo;
  while (hi != ps.end() && hi->mfn == mfn) ++hi;
  lo = ps.erase(lo, hi);
  ps.insert(lo, fresh.begin(), fresh.end());
  if (ps.empty()) {
    if (row) table.DeleteRow(term);
    return -1;
  }
  // The row may already hold another record's postings. If it has MFN 7 and MFN 9 is added, first
  // and last differ and the term gets a number; more than kBlockMax postings of one record do the
  // same.
  if (ps.front().mfn == ps.back().mfn && ps.size() <= kBlockMax) {
    table.PutInline(term, EncodeCompactBlock(ps, 0));
    return 0;
  }
  const std::int64_t id = table.NewTermId();
  WriteBlocks(table, TermKey{{}, id}, ps);
  // Only this record's list learns the new number. The other record still names the term by its
  // bytes, which ReplaceById resolves when that record is next updated.
  table.PutNumbered(term, id);
  return id;
}

// Layout 2: terms named by number go through their blocks, terms named by their bytes through
// their dictionary rows.
void ReplaceById(PostingTable& table, RecordTable& records, int mfn, const std::vector<TermPosting>& ps,
                 bool keep, std::uint64_t hash) {
  std::vector<std::int64_t> oldIds;
  std::vector<std::string> oldTerms;
  if (auto entry = records.Get(mfn))
    if (!DecodeTermRefs(entry->terms, oldIds, oldTerms)) DamagedTerms(mfn);
  using Span = std::pair<size_t, size_t>;  // postings ps[first .. second)
  std::map<std::int64_t, Span> byId;
  std::map<std::string, std::pair<Span, std::optional<PostingTable::TermRow>>> byTerm;
  // Postings of one term are adjacent, so each run of equal terms becomes one span. The dictionary
  // row decides the path: numbered terms go to byId, terms in their row or without one to byTerm.
  for (size_t i = 0; i < ps.size();) {
    size_t j = i;
    while (j < ps.size() && ps[j].term == ps[i].term) ++j;
    auto row = table.Row(ps[i].term);
    if (row && !row->inlined)
      byId[row->id] = {i, j};
    else
      byTerm[ps[i].term] = {{i, j}, std::move(row)};
    i = j;
  }
  auto postingsOf = [&](Span span) {
    std::vector<Posting> out;
    for (size_t k = span.first; k < span.second; ++k) out.push_back(ps[k].posting);
    return out;
  };
  std::set<std::int64_t> ids(oldIds.begin(), oldIds.end());
  std::vector<std::int64_t> newIds;
  std::vector<std::string> newTerms;
  // Terms the record named by bytes that byTerm lacks were either dropped from the record or
  // numbered since. A numbered one joins `ids`, where byId tells whether it still has postings;
  // one still in its row loses those of this MFN.
  for (const std::string& term : oldTerms)
    if (!byTerm.count(term)) {
      auto row = table.Row(term);
      if (row && !row->inlined)
        ids.insert(row->id);  // moved to the blocks meanwhile
      else if (row)
        ApplyInline(table, term, row, mfn, {});
    }
  for (auto& [term, entry] : byTerm) {
    const std::vector<Posting> fresh = postingsOf(entry.first);
    const std::int64_t id = ApplyInline(table, term, entry.second, mfn, fresh);
    if (id == 0) newTerms.push_back(term);
    if (id > 0) newIds.push_back(id);
  }
  for (const auto& [id, span] : byId) ids.insert(id);
  // Old and new numbers are handled together. With old numbers 3 and 8 and new ones 8 and 12, 3 is
  // cleared, 8 is compared and 12 is filled, and only 8 and 12 enter the new list.
  for (std::int64_t id : ids) {
    auto it = byId.find(id);
    const std::vector<Posting> fresh = it == byId.end() ? std::vector<Posting>() : postingsOf(it->second);
    ApplyTerm(table, TermKey{{}, id}, mfn, fresh);
    if (!fresh.empty()) newIds.push_back(id);
  }
  // Numbers just given out by ApplyInline were added ahead of the others, so the list is not yet
  // ascending.
  std::sort(newIds.begin(), newIds.end());
  if (keep)
    records.Put(mfn, hash, EncodeTermRefs(newIds, newTerms));
  else
    records.Delete(mfn);
}

}  // namespace

// Null and empty differ: an empty vector keeps the record's entry with its hash and no terms, so a
// later range update can skip it, while null deletes the entry.
void ReplaceRecordPostings(IndexDb& db, int mfn, const std::vector<TermPosting>* postings,
                           std::uint64_t hash) {
  PostingTable table(db);
  RecordTable records(db.Sql());
  const std::vector<TermPosting> none;
  if (db.FileLayout() == Layout::kTermKeyed)
    ReplaceByTerm(table, records, mfn, postings ? *postings : none, postings != nullptr, hash);
  else
    ReplaceById(table, records, mfn, postings ? *postings : none, postings != nullptr, hash);
}

int IndexOneRecord(IndexDb& db, RecordSource& source, const TermExtractor& extractor, int mfn,
                   std::string& error) {
  if (mfn < 1) {
    error = "no record has MFN " + std::to_string(mfn);
    return kNoSuchMfn;
  }
  try {
    Transaction t(db.Sql(), Transaction::kWrite);
    // Must come before any posting is touched, since ReplaceRecordPostings picks its path by
    // FileLayout() and another connection may have rebuilt the file in the other layout.
    db.CheckLayout();
    Record rec;
    int rc = source.Read(mfn, rec);
    if (rc == 0) {
      rec.mfn = mfn;
      std::vector<TermPosting> postings;
      if (int f = extractor.Extract(rec, postings); f < 0) {
        error = "the index definition failed on MFN " + std::to_string(mfn);
        return f;
      }
      ReplaceRecordPostings(db, mfn, &postings, RecordHash(rec, extractor.BuildHash()));
    } else if (rc == kDeleted || rc == kNoSuchMfn) {
      ReplaceRecordPostings(db, mfn, nullptr, 0);
    } else {
      error = "MFN " + std::to_string(mfn) + " cannot be read";
      return rc;
    }
    t.Commit();
    // kNoSuchMfn is returned only after the commit, so the removal of old postings holds although
    // the caller gets a negative status.
    return rc == kNoSuchMfn ? kNoSuchMfn : kOk;
  } catch (const IndexError& e) {
    error = e.what();
    return e.status;
  }
}

int UpdateRecordRange(IndexDb& db, RecordSource& source, const TermExtractor& extractor, int from,
                      int to, bool force, std::string& error) {
  int next = source.NextMfn();
  if (next < 0) {
    error = "the master file cannot be read";
    return next;
  }
  try {
    RecordTable records(db.Sql());
    std::vector<TermPosting> postings;
    Record rec;
    // MFNs from `next` up are not read from the source; the last step below deals with them.
    int lo = std::max(from, 1), hi = std::min(to, next - 1);
    for (int start = lo; start <= hi;) {
      // Comparing the distance first keeps the sum within `hi`. For 1 to 2500 the batches are
      // 1-1024, 1025-2048 and 2049-2500.
      int end = hi - start < kBatch ? hi : start + kBatch - 1;
      Transaction t(db.Sql(), Transaction::kWrite);
      db.CheckLayout();
      auto stored = records.Hashes(start, end);
      // `k` only moves forward through the stored hashes, which relies on their ascending MFN
      // order.
      size_t k = 0;
      for (int mfn = start; mfn <= end; ++mfn) {
        while (k < stored.size() && stored[k].first < mfn) ++k;
        const bool indexed = k < stored.size() && stored[k].first == mfn;
        int rc = source.Read(mfn, rec);
        if (rc == 0) {
          rec.mfn = mfn;
          std::uint64_t hash = RecordHash(rec, extractor.BuildHash());
          // A matching hash skips extraction as well as the writes.
          if (!force && indexed && stored[k].second == hash) continue;
          if (int f = extractor.Extract(rec, postings); f < 0) {
            error = "the index definition failed on MFN " + std::to_string(mfn);
            // Returns before this batch commits; batches already committed stay.
            return f;
          }
          ReplaceRecordPostings(db, mfn, &postings, hash);
        } else if (rc == kDeleted || rc == kNoSuchMfn) {
          if (indexed) ReplaceRecordPostings(db, mfn, nullptr, 0);
        } else {
          error = "MFN " + std::to_string(mfn) + " cannot be read";
          return rc;
        }
      }
      t.Commit();
      if (end == hi) break;
      start = end + 1;
    }
    // With `next` 101 and a range of 1 to 200, the loop above covers 1-100 and this clears
    // whatever is indexed under 101-200, in a single transaction.
    if (to >= next) {
      Transaction t(db.Sql(), Transaction::kWrite);
      db.CheckLayout();
      for (auto [mfn, hash] : records.Hashes(std::max(from, next), to))
        ReplaceRecordPostings(db, mfn, nullptr, 0);
      t.Commit();
    }
    return kOk;
  } catch (const IndexError& e) {
    error = e.what();
    return e.status;
  }
}

}  // namespace tyxo::ix
