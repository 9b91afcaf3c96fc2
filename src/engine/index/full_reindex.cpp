/*
 * Rebuilds the dictionary, posting and record tables in three rounds of RunOrdered, in which one
 * callback prepares item n on several threads and the other takes the results in order. The rounds
 * share `runs`, the sorted files with their buckets, and `base`, the count of numbered terms
 * before each range. A term's number is known only once the earlier ranges are inserted, so the
 * buckets hold range and index, and PrepareRecords turns these into numbers when the second round
 * has ended.
 */
#include "engine/index/full_reindex.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/index/compact_codec.h"
#include "engine/index/merged_terms.h"
#include "engine/index/ordered_pipeline.h"
#include "engine/index/sorted_runs.h"
#include "engine/index/spill_files.h"
#include "engine/index/wal_checkpointer.h"

namespace tyxo::ix {
namespace {

constexpr int kRunRecords = 8192;
constexpr std::size_t kRangeEntries = 32768;  // run entries merged per range, about
constexpr int kRebuildCacheKiB = 64 * 1024;

std::atomic<RebuildStepHook> stepHook{nullptr};

void Step(RebuildStep step) {
  if (auto hook = stepHook.load(std::memory_order_relaxed)) hook(step);
}

struct RecordRow {
  int mfn;
  std::uint64_t hash;
  std::string terms;
};

// The records of run n with the terms the merge put in their bucket.
void PrepareRecords(const SortedRun& run, const std::vector<std::int64_t>& base, std::vector<RecordRow>& rows) {
  // A bucket starts with 12 bytes for each record, a 4-byte MFN and an 8-byte hash. The term
  // entries follow, and the sort below brings them into MFN order.
  const std::string bytes = ReadAll(run.bucketFd);
  const size_t hashBytes = run.records * 12;
  auto damaged = [] { return IndexError(kIoError, "a temporary file of the rebuild is damaged"); };
  if (bytes.size() < hashBytes) throw damaged();
  struct Ref {
    std::uint32_t mfn;
    std::int64_t id;            // 0: a term kept in its row
    std::string_view term;
    // Within a record the terms kept in their row (id 0) come first, by their bytes, then the
    // numbers, rising. The index check refuses a list in another order.
    bool operator<(const Ref& o) const { return mfn != o.mfn ? mfn < o.mfn : id != o.id ? id < o.id : term < o.term; }
  };
  std::vector<Ref> refs;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + hashBytes;
  const auto* end = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size();
  // Seven bits a byte, lowest first, the high bit saying that more follow: 0xAC 0x02 gives 0x2C +
  // (2 << 7) = 300. Input that ends early or runs past ten bytes is damage.
  auto varint = [&](std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p == end) throw damaged();
      const unsigned char b = *p++;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return;
    }
    throw damaged();
  };
  while (p != end) {
    std::uint64_t mfn, tag, range, index;
    varint(mfn);
    varint(tag);
    // Tag 0 is followed by a range and an index within it; any other tag is a length plus one, so
    // after tag 6 come the 5 bytes of a term.
    if (tag == 0) {
      varint(range);
      varint(index);
      if (range + 1 >= base.size()) throw damaged();
      // The same sum as at the insertion: with base[2] = 500, index 7 of range 2 is number 508.
      // The + 1 keeps 0 free as the mark of a term without a number.
      refs.push_back({static_cast<std::uint32_t>(mfn), base[range] + static_cast<std::int64_t>(index) + 1, {}});
    } else {
      if (static_cast<std::uint64_t>(end - p) < tag - 1) throw damaged();
      refs.push_back({static_cast<std::uint32_t>(mfn), 0, std::string_view(reinterpret_cast<const char*>(p), tag - 1)});
      p += tag - 1;
    }
  }
  std::sort(refs.begin(), refs.end());
  rows.reserve(run.records);
  std::vector<std::int64_t> ids;
  std::vector<std::string> terms;
  size_t k = 0;
  // One walk through both lists, so the records at the start of the bucket must rise by MFN as
  // refs does. A record without terms still gets its row, with empty lists.
  for (size_t r = 0; r < run.records; ++r) {
    std::uint32_t mfn;
    std::uint64_t hash;
    std::memcpy(&mfn, bytes.data() + r * 12, 4);
    std::memcpy(&hash, bytes.data() + r * 12 + 4, 8);
    ids.clear();
    terms.clear();
    for (; k < refs.size() && refs[k].mfn == mfn; ++k) {
      if (refs[k].id)
        ids.push_back(refs[k].id);
      else
        terms.emplace_back(refs[k].term);
    }
    rows.push_back({static_cast<int>(mfn), hash, EncodeTermRefs(ids, terms)});
  }
}

// Gives the rebuild a larger page cache and puts the default back on every way out. A destructor
// must not throw, so a failure to do so is dropped.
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

}  // namespace

void SetRebuildStepHook(RebuildStepHook hook) { stepHook = hook; }

int RebuildIndex(IndexDb& db, RecordSource& source, const TermExtractor& extractor, std::string& error,
                 unsigned threads) {
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  int next = source.NextMfn();
  if (next < 0) {
    error = "the master file cannot be read";
    return next;
  }
  try {
    Connection& sql = db.Sql();
    CacheScope cache(db);
    Transaction t(sql, Transaction::kWrite);
    SpillFolder folder(db.HostPath());

    // 1. Sorted runs.
    const int records = next - 1;
    // Rounded up: 20000 records make 3 runs, the last from MFN 16385 to 20000. An empty catalogue
    // (next = 1) makes none.
    const size_t nRuns = static_cast<size_t>((records + kRunRecords - 1) / kRunRecords);
    std::vector<SortedRun> runs(nRuns);
    struct Nothing {};
    RunOrdered<Nothing>(
        nRuns, threads, nRuns,
        [&](size_t n, Nothing&) {
          const int first = static_cast<int>(n) * kRunRecords + 1;
          BuildRun(source, extractor, first, std::min(first + kRunRecords - 1, records), folder, static_cast<int>(n),
                   runs[n]);
        },
        [&](size_t n, Nothing&) {
          if (runs[n].status < 0) throw IndexError(runs[n].status, runs[n].error);
        });
    Step(RebuildStep::kRunsWritten);

    // 2. Terms and posting blocks, range by range.
    db.ResetSchema();
    size_t entries = 0;
    for (const SortedRun& r : runs) entries += r.entries;
    // At least four ranges a thread are asked for: 8 threads and 100000 entries give max(32, 3) =
    // 32, while 3276800 entries give 100.
    const std::vector<std::string> bounds =
        RangeBounds(runs, std::max<size_t>(static_cast<size_t>(threads) * 4, entries / kRangeEntries));
    const size_t ranges = bounds.size() + 1;
    std::vector<std::mutex> bucketLocks(nRuns);
    // Ranges with 300 and 200 numbered terms give 0, 300, 500, so the numbers of range 2 start at
    // 501.
    std::vector<std::int64_t> base(ranges + 1, 0);
    {
      auto numbered = sql.Prepare("INSERT INTO terms(term, id, data) VALUES(?1, ?2, NULL)");
      auto inlined = sql.Prepare("INSERT INTO terms(term, id, data) VALUES(?1, NULL, ?2)");
      auto block = sql.Prepare("INSERT INTO postings(id, first, count, data) VALUES(?1, ?2, ?3, ?4)");
      RunOrdered<MergedRange>(
          ranges, threads, static_cast<size_t>(threads) + 4,
          [&](size_t p, MergedRange& out) {
            MergeRange(runs, kRunRecords, p ? &bounds[p - 1] : nullptr, p < bounds.size() ? &bounds[p] : nullptr,
                       static_cast<std::uint32_t>(p), bucketLocks, out);
          },
          [&](size_t p, MergedRange& in) {
            for (const MergedRange::Term& t : in.terms) {
              auto& ins = t.index < 0 ? inlined : numbered;
              ins->BindBlob(1, t.term);
              if (t.index < 0)
                ins->BindBlob(2, t.data);
              else
                ins->Bind(2, base[p] + t.index + 1);
              ins->Run();
              ins->Reset();
            }
            for (const MergedRange::Block& b : in.blocks) {
              block->Bind(1, base[p] + b.index + 1).Bind(2, b.first).Bind(3, b.count).BindBlob(4, b.data);
              block->Run();
              block->Reset();
            }
            base[p + 1] = base[p] + in.numbered;
            Step(RebuildStep::kRangeInserted);
          });
    }

    
    // 3. The records with their term numbers.
    {
      auto ins = sql.Prepare("INSERT INTO records(mfn, hash, terms) VALUES(?1, ?2, ?3)");
      RunOrdered<std::vector<RecordRow>>(
          nRuns, threads, static_cast<size_t>(threads) + 2,
          [&](size_t n, std::vector<RecordRow>& rows) { PrepareRecords(runs[n], base, rows); },
          [&](size_t, std::vector<RecordRow>& rows) {
            for (const RecordRow& r : rows) {
              // SQLite integers are signed, so a hash above 2^63 - 1 is stored as a negative
              // number; the index check casts it back.
              ins->Bind(1, r.mfn).Bind(2, static_cast<std::int64_t>(r.hash)).BindBlob(3, r.terms);
              ins->Run();
              ins->Reset();
            }
          });
    }
    
    runs.clear();
    db.SetMeta("definition", std::to_string(extractor.DefinitionHash()));
    db.SetMeta("tables", std::to_string(extractor.TablesHash()));
    {
      // The first number still free: after 500 numbered terms it is 501.
      auto s = sql.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('next term', ?1)");
      s->Bind(1, base[ranges] + 1);
      s->Run();
    }
    // The rebuilt file is complete once this transaction commits.
    {
      auto s = sql.Prepare("DELETE FROM meta WHERE key=?1");
      s->BindText(1, IndexDb::kIncompleteKey);
      s->Run();
    }
    // Called before the commit, so a rebuild stopped by the hook here still leaves the old index.
    Step(RebuildStep::kRecordsInserted);
    t.Commit();
    // The build's long WAL goes back into the file now, as part of the rebuild, and is cut to
    // nothing (or, while a reader still needs it, by the next write).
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
