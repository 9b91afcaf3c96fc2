/*
 * Turns a range of records into a run on disk: its terms in byte order, each with one packed block
 * of postings, plus a second file of record hashes. BuildRun gathers everything in memory, sorts
 * it and writes it once. RunCursor reads the entries back in the same order, and StartFor uses the
 * sparse marks to tell where a reader may begin.
 */
#include "engine/index/sorted_runs.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/index/content_hash.h"
#include "engine/index/index_status.h"

namespace tyxo::ix {

SortedRun::~SortedRun() {
  if (fd >= 0) ::close(fd);
  if (bucketFd >= 0) ::close(bucketFd);
}

std::uint64_t SortedRun::StartFor(std::string_view term) const {
  // The last mark below the term: the entries before it are all smaller.
  auto it = std::lower_bound(marks.begin(), marks.end(), term,
                             [](const auto& m, std::string_view t) { return std::string_view(m.first) < t; });
  // With marks "A" at 0 and "M" at 900, "P" starts at 900 but "M" itself starts at 0. The reader
  // has to skip the smaller entries in between.
  return it == marks.begin() ? 0 : std::prev(it)->second;
}

void BuildRun(RecordSource& source, const TermExtractor& extractor, int first, int last, const SpillFolder& folder,
              int n, SortedRun& out) {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::pair<std::uint32_t, Posting>> entries;
  std::vector<TermPosting> postings;
  std::string hashes;
  Record rec;
  for (int mfn = first; mfn <= last; ++mfn) {
    int rc = source.Read(mfn, rec);
    // Such records leave neither postings nor a hash row.
    if (rc == kDeleted || rc == kNoSuchMfn) continue;
    // A failure is reported in `out` and ends the run before its files are created.
    if (rc != 0) {
      out.status = rc;
      out.error = "MFN " + std::to_string(mfn) + " cannot be read";
      return;
    }
    rec.mfn = mfn;
    if (int f = extractor.Extract(rec, postings); f < 0) {
      out.status = f;
      out.error = "the index definition failed on MFN " + std::to_string(mfn);
      return;
    }
    for (const TermPosting& tp : postings) {
      // Terms are numbered as they first appear, so B, A, B gives 0, 1, 0 and the entries need no
      // copy of the string.
      auto it = ids.try_emplace(tp.term, static_cast<std::uint32_t>(ids.size())).first;
      entries.emplace_back(it->second, tp.posting);
    }
    char row[12];
    const std::uint32_t m = static_cast<std::uint32_t>(mfn);
    const std::uint64_t h = RecordHash(rec, extractor.BuildHash());
    // A row is 4 bytes of MFN and 8 of hash in the machine's byte order, without padding; the
    // record count below divides by these 12.
    std::memcpy(row, &m, 4);
    std::memcpy(row + 4, &h, 8);
    hashes.append(row, sizeof row);
  }
  // Rank the distinct terms in byte order, then order the postings by rank; the sort is stable,
  // so each term's postings stay in MFN order.
  std::vector<const std::string*> byId(ids.size());
  // The pointers to the map's keys hold because nothing is inserted from here on.
  for (auto& [term, id] : ids) byId[id] = &term;
  std::vector<std::uint32_t> order(ids.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return *byId[a] < *byId[b]; });
  std::vector<std::uint32_t> rank(ids.size());
  // rank is the inverse of order: with C, A, B numbered 0, 1, 2, order is 1, 2, 0 and rank is 2,
  // 0, 1.
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& a, const auto& b) { return rank[a.first] < rank[b.first]; });

  out.fd = folder.Create("run." + std::to_string(n));
  out.bucketFd = folder.Create("bucket." + std::to_string(n));
  AppendAll(out.bucketFd, hashes);
  out.records = hashes.size() / 12;
  SpillWriter w(out.fd);
  std::vector<Posting> block;
  for (size_t i = 0; i < entries.size();) {
    const std::uint32_t r = rank[entries[i].first];
    const std::string& term = *byId[order[r]];
    // Taken before the entry is written, so the mark points at its first byte.
    if (out.entries % SortedRun::kMarkStep == 0) out.marks.emplace_back(term, w.Offset());
    block.clear();
    // This loop moves i past all postings of the term; the outer loop has no step of its own.
    for (; i < entries.size() && rank[entries[i].first] == r; ++i) block.push_back(entries[i].second);
    const std::string packed = EncodeBlock(block);
    // RunCursor::Next reads these four parts in this order, so change both together.
    w.Varint(term.size());
    w.Append(term);
    w.Varint(packed.size());
    w.Append(packed);
    ++out.entries;
  }
  w.Flush();
  out.size = w.Offset();
}

bool RunCursor::Next() {
  // The end is normal only between entries; running out inside one throws below.
  if (reader_.AtEnd()) return false;
  std::uint64_t n;
  if (!reader_.Varint(n) || !reader_.Read(static_cast<size_t>(n), term_) || !reader_.Varint(n) ||
      !reader_.Read(static_cast<size_t>(n), postings_))
    throw IndexError(kIoError, "a temporary file of the rebuild is cut short");
  return true;
}

}  // namespace tyxo::ix
