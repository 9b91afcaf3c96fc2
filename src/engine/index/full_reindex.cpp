#include "engine/index/full_reindex.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/index/content_hash.h"
#include "engine/index/index_updates.h"
#include "engine/index/wal_checkpointer.h"

namespace tyxo::ix {
namespace {

constexpr int kChunkRecords = 8192;
constexpr int kRebuildCacheKiB = 512 * 1024;

struct RecordRow {
  int mfn;
  std::uint64_t hash;
  std::string terms;
};

// The terms of a run of records, sorted, each with its postings in MFN order.
struct Chunk {
  std::string arena;              // the terms' bytes, one after another
  std::vector<std::uint32_t> termEnd;  // term i is arena[termEnd[i-1] .. termEnd[i])
  std::vector<std::uint32_t> postEnd;  // its postings are postings[postEnd[i-1] .. postEnd[i])
  std::vector<Posting> postings;
  std::vector<RecordRow> records;
  int status = 0;
  std::string error;

  size_t Terms() const { return termEnd.size(); }
  std::string_view Term(size_t i) const {
    size_t b = i ? termEnd[i - 1] : 0;
    return std::string_view(arena).substr(b, termEnd[i] - b);
  }
  std::span<const Posting> PostingsOf(size_t i) const {
    size_t b = i ? postEnd[i - 1] : 0;
    return std::span<const Posting>(postings).subspan(b, postEnd[i] - b);
  }
};

void BuildChunk(RecordSource& source, const TermExtractor& extractor, int first, int last, Chunk& c) {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::pair<std::uint32_t, Posting>> entries;
  std::vector<TermPosting> postings;
  std::vector<std::string> terms;
  Record rec;
  for (int mfn = first; mfn <= last; ++mfn) {
    int rc = source.Read(mfn, rec);
    if (rc == kDeleted || rc == kNoSuchMfn) continue;
    if (rc != 0) {
      c.status = rc;
      c.error = "MFN " + std::to_string(mfn) + " cannot be read";
      return;
    }
    rec.mfn = mfn;
    if (int f = extractor.Extract(rec, postings); f < 0) {
      c.status = f;
      c.error = "the index definition failed on MFN " + std::to_string(mfn);
      return;
    }
    terms.clear();
    for (const TermPosting& tp : postings) {
      if (terms.empty() || terms.back() != tp.term) terms.push_back(tp.term);
      auto it = ids.try_emplace(tp.term, static_cast<std::uint32_t>(ids.size())).first;
      entries.emplace_back(it->second, tp.posting);
    }
    c.records.push_back({mfn, RecordHash(rec, extractor.BuildHash()), EncodeTermList(terms)});
  }
  // Rank the distinct terms in byte order, then order the postings by rank; the sort is stable,
  // so each term's postings stay in MFN order.
  std::vector<const std::string*> byId(ids.size());
  for (auto& [term, id] : ids) byId[id] = &term;
  std::vector<std::uint32_t> order(ids.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return *byId[a] < *byId[b]; });
  std::vector<std::uint32_t> rank(ids.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& a, const auto& b) { return rank[a.first] < rank[b.first]; });
  std::vector<std::uint32_t> counts(ids.size());
  for (const auto& e : entries) ++counts[rank[e.first]];
  c.postings.reserve(entries.size());
  for (const auto& e : entries) c.postings.push_back(e.second);
  std::uint32_t pe = 0;
  for (std::uint32_t r = 0; r < order.size(); ++r) {
    c.arena += *byId[order[r]];
    c.termEnd.push_back(static_cast<std::uint32_t>(c.arena.size()));
    pe += counts[r];
    c.postEnd.push_back(pe);
  }
}

struct BlockRow {
  std::string term;
  int first;
  int count;
  std::string data;
};

// The posting blocks of the terms in [lo, hi) (hi empty: no upper bound) over all chunks.
void MergePartition(const std::vector<Chunk>& chunks, const std::string* lo, const std::string* hi,
                    std::vector<BlockRow>& out) {
  struct Piece {
    std::string_view term;
    std::uint32_t chunk;
    std::uint32_t index;
  };
  std::vector<Piece> pieces;
  for (std::uint32_t c = 0; c < chunks.size(); ++c) {
    const Chunk& ch = chunks[c];
    auto lowerIndex = [&](const std::string& key) {
      size_t a = 0, b = ch.Terms();
      while (a < b) {
        size_t m = (a + b) / 2;
        if (ch.Term(m) < std::string_view(key)) a = m + 1; else b = m;
      }
      return a;
    };
    size_t from = lo ? lowerIndex(*lo) : 0;
    size_t to = hi ? lowerIndex(*hi) : ch.Terms();
    for (size_t i = from; i < to; ++i) pieces.push_back({ch.Term(i), c, static_cast<std::uint32_t>(i)});
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    if (int c = a.term.compare(b.term); c != 0) return c < 0;
    return a.chunk < b.chunk;
  });
  std::vector<Posting> block;
  for (size_t i = 0; i < pieces.size();) {
    std::string_view term = pieces[i].term;
    block.clear();
    auto flush = [&] {
      out.push_back({std::string(term), block.front().mfn, static_cast<int>(block.size()), EncodeBlock(block)});
      block.clear();
    };
    for (; i < pieces.size() && pieces[i].term == term; ++i) {
      for (const Posting& p : chunks[pieces[i].chunk].PostingsOf(pieces[i].index)) {
        if (block.size() >= kBlockTarget && p.mfn != block.back().mfn) flush();
        block.push_back(p);
      }
    }
    if (!block.empty()) flush();
  }
}

// Term bounds that split the merge into about `parts` ranges of similar size.
std::vector<std::string> Splitters(const std::vector<Chunk>& chunks, size_t parts) {
  std::vector<std::string> samples;
  for (const Chunk& c : chunks) {
    size_t step = std::max<size_t>(1, c.Terms() / 64);
    for (size_t i = 0; i < c.Terms(); i += step) samples.emplace_back(c.Term(i));
  }
  std::sort(samples.begin(), samples.end());
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  std::vector<std::string> bounds;
  for (size_t p = 1; p < parts && !samples.empty(); ++p) {
    const std::string& s = samples[p * samples.size() / parts];
    if (bounds.empty() || bounds.back() < s) bounds.push_back(s);
  }
  return bounds;
}

}  // namespace

int RebuildIndex(IndexDb& db, RecordSource& source, const TermExtractor& extractor, std::string& error,
                 unsigned threads) {
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  int next = source.NextMfn();
  if (next < 0) {
    error = "the master file cannot be read";
    return next;
  }
  struct CacheScope {
    IndexDb& db;
    explicit CacheScope(IndexDb& d) : db(d) { db.SetCacheKiB(kRebuildCacheKiB); }
    ~CacheScope() {
      try {
        db.SetCacheKiB(IndexDb::kDefaultCacheKiB);
      } catch (const IndexError&) {
      }
    }
  };
  try {
    Connection& sql = db.Sql();
    CacheScope cache(db);
    Transaction t(sql, Transaction::kWrite);

    // Extract: chunks of MFNs, each read, extracted and sorted by one thread.
    const int records = next - 1;
    const size_t nChunks = static_cast<size_t>((records + kChunkRecords - 1) / kChunkRecords);
    std::vector<Chunk> chunks(nChunks);
    {
      std::atomic<size_t> nextChunk{0};
      std::vector<std::thread> pool;
      for (unsigned w = 0; w < std::min<size_t>(threads, nChunks); ++w)
        pool.emplace_back([&] {
          for (size_t c; (c = nextChunk++) < nChunks;) {
            int first = static_cast<int>(c) * kChunkRecords + 1;
            BuildChunk(source, extractor, first, std::min(first + kChunkRecords - 1, records), chunks[c]);
          }
        });
      for (auto& th : pool) th.join();
    }
    for (const Chunk& c : chunks)
      if (c.status < 0) {
        error = c.error;
        return c.status;
      }

    // Merge term ranges in parallel while this thread inserts, everything in key order.
    std::vector<std::string> bounds = Splitters(chunks, static_cast<size_t>(threads) * 8);
    const size_t parts = bounds.size() + 1;
    std::vector<std::vector<BlockRow>> merged(parts);
    std::vector<char> done(parts, 0);
    std::mutex m;
    std::condition_variable cv;
    std::atomic<size_t> nextPart{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < std::min<size_t>(threads, parts); ++w)
      pool.emplace_back([&] {
        for (size_t p; (p = nextPart++) < parts;) {
          MergePartition(chunks, p ? &bounds[p - 1] : nullptr, p < bounds.size() ? &bounds[p] : nullptr,
                         merged[p]);
          std::lock_guard lock(m);
          done[p] = 1;
          cv.notify_all();
        }
      });
    struct Joiner {
      std::vector<std::thread>& pool;
      ~Joiner() {
        for (auto& th : pool) th.join();
      }
    } joiner{pool};

    sql.Exec("DELETE FROM postings; DELETE FROM records;");
    {
      auto ins = sql.Prepare("INSERT INTO records(mfn, hash, terms) VALUES(?1, ?2, ?3)");
      for (Chunk& c : chunks) {
        for (const RecordRow& r : c.records) {
          ins->Bind(1, r.mfn).Bind(2, static_cast<std::int64_t>(r.hash)).BindBlob(3, r.terms);
          ins->Run();
          ins->Reset();
        }
        std::vector<RecordRow>().swap(c.records);
      }
    }
    {
      auto ins = sql.Prepare("INSERT INTO postings(term, first, count, data) VALUES(?1, ?2, ?3, ?4)");
      for (size_t p = 0; p < parts; ++p) {
        {
          std::unique_lock lock(m);
          cv.wait(lock, [&] { return done[p] != 0; });
        }
        for (const BlockRow& r : merged[p]) {
          ins->BindBlob(1, r.term).Bind(2, r.first).Bind(3, r.count).BindBlob(4, r.data);
          ins->Run();
          ins->Reset();
        }
        std::vector<BlockRow>().swap(merged[p]);
      }
    }
    db.SetMeta("definition", std::to_string(extractor.DefinitionHash()));
    db.SetMeta("tables", std::to_string(extractor.TablesHash()));
    sql.Exec("DELETE FROM meta WHERE key='incomplete'");
    t.Commit();
    // The build's long WAL goes back into the file now, as part of the rebuild; the next write
    // then starts the WAL afresh and cuts it short (unless a reader still needs it).
    if (db.UsesWal()) {
      CheckpointNow(sql.Handle());
      Transaction restart(sql, Transaction::kWrite);
      db.SetMeta("records", std::to_string(records));
      restart.Commit();
    }
    return kOk;
  } catch (const IndexError& e) {
    error = e.what();
    return e.status;
  }
}

}  // namespace tyxo::ix
