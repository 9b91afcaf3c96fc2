#include "engine/index/index_updates.h"

#include <algorithm>
#include <span>

#include "engine/index/compact_codec.h"
#include "engine/index/content_hash.h"
#include "engine/index/posting_table.h"
#include "engine/index/record_table.h"

namespace tyxo::ix {
namespace {

constexpr int kBatch = 1024;

[[noreturn]] void Damaged(std::string_view term) {
  throw IndexError(kCorrupt, "the inverted file is damaged (postings of \"" + std::string(term) +
                                 "\"); rebuild it with a full reindex");
}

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
  if (hi - lo == static_cast<std::ptrdiff_t>(fresh.size()) && std::equal(lo, hi, fresh.begin())) return;
  lo = ps.erase(lo, hi);
  ps.insert(lo, fresh.begin(), fresh.end());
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
  std::vector<std::string> oldTerms;
  if (auto entry = records.Get(mfn))
    if (!DecodeTermList(entry->terms, oldTerms)) DamagedTerms(mfn);
  std::vector<std::string> newTerms;
  std::vector<Posting> fresh;
  size_t i = 0, o = 0;
  while (i < ps.size() || o < oldTerms.size()) {
    // The next term of either list, in byte order.
    std::string_view term;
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

// Layout 2: the old and new term numbers walked together in ascending order.
void ReplaceById(PostingTable& table, RecordTable& records, int mfn, const std::vector<TermPosting>& ps,
                 bool keep, std::uint64_t hash) {
  std::vector<std::int64_t> oldIds;
  if (auto entry = records.Get(mfn))
    if (!DecodeTermIds(entry->terms, oldIds)) DamagedTerms(mfn);
  struct Fresh {
    std::int64_t id;
    size_t from, to;  // its postings in ps
  };
  std::vector<Fresh> fresh;
  for (size_t i = 0; i < ps.size();) {
    size_t j = i;
    while (j < ps.size() && ps[j].term == ps[i].term) ++j;
    auto id = table.TermId(ps[i].term);
    fresh.push_back({id ? *id : table.AddTerm(ps[i].term), i, j});
    i = j;
  }
  std::sort(fresh.begin(), fresh.end(), [](const Fresh& a, const Fresh& b) { return a.id < b.id; });
  std::vector<Posting> postings;
  std::vector<std::int64_t> newIds;
  size_t f = 0, o = 0;
  while (f < fresh.size() || o < oldIds.size()) {
    std::int64_t id = f < fresh.size() && (o == oldIds.size() || fresh[f].id <= oldIds[o]) ? fresh[f].id : oldIds[o];
    postings.clear();
    if (f < fresh.size() && fresh[f].id == id) {
      for (size_t k = fresh[f].from; k < fresh[f].to; ++k) postings.push_back(ps[k].posting);
      newIds.push_back(id);
      ++f;
    }
    if (o < oldIds.size() && oldIds[o] == id) ++o;
    ApplyTerm(table, TermKey{{}, id}, mfn, postings);
  }
  if (keep)
    records.Put(mfn, hash, EncodeTermIds(newIds));
  else
    records.Delete(mfn);
}

}  // namespace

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
    int lo = std::max(from, 1), hi = std::min(to, next - 1);
    for (int start = lo; start <= hi;) {
      int end = hi - start < kBatch ? hi : start + kBatch - 1;
      Transaction t(db.Sql(), Transaction::kWrite);
      db.CheckLayout();
      auto stored = records.Hashes(start, end);
      size_t k = 0;
      for (int mfn = start; mfn <= end; ++mfn) {
        while (k < stored.size() && stored[k].first < mfn) ++k;
        const bool indexed = k < stored.size() && stored[k].first == mfn;
        int rc = source.Read(mfn, rec);
        if (rc == 0) {
          rec.mfn = mfn;
          std::uint64_t hash = RecordHash(rec, extractor.BuildHash());
          if (!force && indexed && stored[k].second == hash) continue;
          if (int f = extractor.Extract(rec, postings); f < 0) {
            error = "the index definition failed on MFN " + std::to_string(mfn);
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
