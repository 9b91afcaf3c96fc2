/*
 * Merges the sorted runs of a rebuild over one range of terms, in memory, without touching the
 * database. A heap holds the current term of each run's cursor; the postings of equal terms are
 * joined, then packed into a dictionary row or split into numbered blocks. Alongside, each
 * record's references to its terms collect in a buffer per run and are appended to the shared
 * bucket files at the end. RangeBounds picks the cuts between ranges.
 */
#include "engine/index/merged_terms.h"

#include <algorithm>
#include <queue>
#include <string_view>

#include "engine/index/compact_codec.h"
#include "engine/index/index_status.h"
#include "engine/index/index_updates.h"

namespace tyxo::ix {

void MergeRange(const std::vector<SortedRun>& runs, int runRecords, const std::string* lo,
                const std::string* hi, std::uint32_t range, std::vector<std::mutex>& bucketLocks,
                MergedRange& out) {
  // Held by pointer so that a cursor stays in place while the vector grows; the heap keeps views
  // of the cursors' current terms.
  std::vector<std::unique_ptr<RunCursor>> cursors;
  auto inRange = [&](const std::string& t) { return !hi || t < *hi; };
  using Head = std::pair<std::string_view, std::uint32_t>;  // term, run
  // The queue puts its greatest element on top, so the order is reversed: smallest term first, and
  // the lowest run first among equal terms.
  auto later = [](const Head& a, const Head& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    cursors.push_back(std::make_unique<RunCursor>(runs[r], lo ? runs[r].StartFor(*lo) : 0));
    RunCursor& c = *cursors.back();
    // The start position may lie before `lo`, so the terms still below it are skipped here.
    bool more = c.Next();
    while (more && lo && c.Term() < *lo) more = c.Next();
    if (more && inRange(c.Term())) heads.emplace(c.Term(), r);
  }

  std::vector<std::string> toBuckets(runs.size());
  std::vector<Posting> postings, block;
  while (!heads.empty()) {
    // A copy, because advancing a cursor below replaces the term that the heap's view refers to.
    const std::string term(heads.top().first);
    postings.clear();
    // Runs hold ascending, disjoint MFN ranges: taken in run order, the postings stay sorted.
    while (!heads.empty() && heads.top().first == term) {
      const std::uint32_t r = heads.top().second;
      heads.pop();
      RunCursor& c = *cursors[r];
      if (!DecodeBlock(c.Postings(), postings)) throw IndexError(kIoError, "a temporary file of the rebuild is damaged");
      if (c.Next() && inRange(c.Term())) heads.emplace(c.Term(), r);
    }
    const int owner = postings.front().mfn;
    // With 1000 records per run, MFN 1000 falls in bucket 0 and MFN 1001 in bucket 1.
    std::string& bucket = toBuckets[static_cast<size_t>((owner - 1) / runRecords)];
    // The same test as in ApplyInline, so updates after the rebuild find terms stored as they
    // would store them.
    if (postings.back().mfn == owner && postings.size() <= kBlockMax) {
      out.terms.push_back({term, -1, EncodeCompactBlock(postings, 0)});
      AppendVarint(bucket, static_cast<std::uint64_t>(owner));
      AppendVarint(bucket, term.size() + 1);
      bucket += term;
      continue;
    }
    const std::int64_t index = out.numbered++;
    out.terms.push_back({term, index, {}});
    // Zero is below every MFN, so the first posting always counts. Postings of MFNs 4, 4 and 9
    // give two references, one per record.
    int last = 0;
    for (const Posting& p : postings) {
      if (p.mfn == last) continue;
      last = p.mfn;
      std::string& to = toBuckets[static_cast<size_t>((p.mfn - 1) / runRecords)];
      AppendVarint(to, static_cast<std::uint64_t>(p.mfn));
      AppendVarint(to, 0);
      AppendVarint(to, range);
      AppendVarint(to, static_cast<std::uint64_t>(index));
    }
    size_t start = 0;
    while (start < postings.size()) {
      size_t end = std::min(postings.size(), start + kBlockTarget);
      while (end < postings.size() && postings[end].mfn == postings[end - 1].mfn) ++end;
      std::span<const Posting> piece(postings.data() + start, end - start);
      out.blocks.push_back({index, piece.front().mfn, static_cast<int>(piece.size()),
                            EncodeCompactBlock(piece, piece.front().mfn)});
      start = end;
    }
  }
  // Other ranges append to the same files in parallel. Buffering means each bucket is locked at
  // most once per range, and a range's entries stay together.
  for (size_t b = 0; b < toBuckets.size(); ++b) {
    if (toBuckets[b].empty()) continue;
    std::lock_guard lock(bucketLocks[b]);
    AppendAll(runs[b].bucketFd, toBuckets[b]);
  }
}

// Takes evenly spaced samples from the runs' marks: 8 samples and 4 parts give those at positions
// 2, 4 and 6. Repeated samples are dropped to keep the bounds strictly ascending, so there may be
// fewer ranges than asked; without marks there is no bound at all.
std::vector<std::string> RangeBounds(const std::vector<SortedRun>& runs, std::size_t parts) {
  std::vector<std::string> samples;
  for (const SortedRun& r : runs)
    for (const auto& m : r.marks) samples.push_back(m.first);
  std::sort(samples.begin(), samples.end());
  std::vector<std::string> bounds;
  for (size_t p = 1; p < parts && !samples.empty(); ++p) {
    const std::string& s = samples[p * samples.size() / parts];
    if (bounds.empty() || bounds.back() < s) bounds.push_back(s);
  }
  return bounds;
}

}  // namespace tyxo::ix
