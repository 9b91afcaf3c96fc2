/*
 * Stores and reads packed postings through SQLite, picking the SQL text and the codec by layout at
 * each call. In layout 1 the blocks lie in postings under the term itself. In layout 2 a row of
 * terms holds either the packed data or a number, and the blocks lie in postings under that
 * number. Reads of one term go through ForEachBlock, which hides this difference, while a prefix
 * is read by one range scan. The write methods change one table per call, so a caller that moves a
 * term between the two forms of layout 2 must update both tables itself.
 */
#include "engine/index/posting_table.h"

#include "engine/index/compact_codec.h"

namespace tyxo::ix {
namespace {

[[noreturn]] void Damaged(std::string_view term) {
  throw IndexError(kCorrupt, "the inverted file is damaged (postings of \"" + std::string(term) +
                                 "\"); rebuild it with a full reindex");
}

// The smallest byte string greater than every string that starts with prefix, or nullopt when
// there is none (the prefix is empty or all 0xFF).
std::optional<std::string> PrefixEnd(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
  if (end.empty()) return std::nullopt;
  // The last byte is below 0xFF here, so adding one cannot wrap: "AB" gives "AC", and "A" followed
  // by 0xFF gives "B".
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

// Layout 2 may keep the rows of numbered terms whose postings are gone; the dictionary skips them.
#define LIVE " (t.data IS NOT NULL OR EXISTS(SELECT 1 FROM postings p WHERE p.id = t.id))"

}  // namespace

// Layout 2 needs at least one posting, because the first one's MFN becomes the base of the block.
// Decode must get that same number back as `first`; inline data is read with 0 instead.
std::string PostingTable::Encode(std::span<const Posting> postings) const {
  return layout_ == Layout::kTermKeyed ? EncodeBlock(postings) : EncodeCompactBlock(postings, postings.front().mfn);
}

bool PostingTable::Decode(std::string_view data, int first, std::vector<Posting>& out) const {
  return layout_ == Layout::kTermKeyed ? DecodeBlock(data, out) : DecodeCompactBlock(data, first, out);
}

bool PostingTable::DecodeMfns(std::string_view data, int first, std::span<const int> ids,
                              std::vector<int>& out) const {
  return layout_ == Layout::kTermKeyed ? DecodeBlockMfns(data, ids, out)
                                       : DecodeCompactBlockMfns(data, first, ids, out);
}

// The key is bound as a blob because SQLite compares blobs byte by byte, which gives the
// dictionary its order. The term is copied out while the statement still stands on its row.
std::optional<std::string> PostingTable::OneTerm(const char* sql, std::string_view key) {
  auto s = sql_.Prepare(sql);
  s->BindBlob(1, key);
  if (!s->Step()) return std::nullopt;
  return std::string(s->Blob(0));
}

std::optional<std::string> PostingTable::TermAtOrAfter(std::string_view key) {
  // LIVE refers to the dictionary row as t, so each layout 2 statement that uses it needs that
  // alias.
  return OneTerm(Pick("SELECT term FROM postings WHERE term >= ?1 ORDER BY term LIMIT 1",
                      "SELECT term FROM terms t WHERE term >= ?1 AND" LIVE " ORDER BY term LIMIT 1"),
                 key);
}

std::optional<std::string> PostingTable::TermAfter(std::string_view key) {
  return OneTerm(Pick("SELECT term FROM postings WHERE term > ?1 ORDER BY term LIMIT 1",
                      "SELECT term FROM terms t WHERE term > ?1 AND" LIVE " ORDER BY term LIMIT 1"),
                 key);
}

std::optional<std::string> PostingTable::TermBefore(std::string_view key) {
  return OneTerm(Pick("SELECT term FROM postings WHERE term < ?1 ORDER BY term DESC LIMIT 1",
                      "SELECT term FROM terms t WHERE term < ?1 AND" LIVE " ORDER BY term DESC LIMIT 1"),
                 key);
}

std::optional<std::string> PostingTable::LastTerm() {
  auto s = sql_.Prepare(Pick("SELECT term FROM postings ORDER BY term DESC LIMIT 1",
                             "SELECT term FROM terms t WHERE" LIVE " ORDER BY term DESC LIMIT 1"));
  if (!s->Step()) return std::nullopt;
  return std::string(s->Blob(0));
}

// Passes a view of the current row to fn, which must copy whatever it wants to keep beyond the
// call.
template <typename Fn>
void PostingTable::ForEachNumberedBlock(std::int64_t id, Fn&& fn) {
  auto s = sql_.Prepare("SELECT first, data FROM postings WHERE id = ?1 ORDER BY first");
  s->Bind(1, id);
  while (s->Step())
    if (!fn(static_cast<int>(s->Int(0)), s->Blob(1))) return;
}

// Calls fn(first, data) for the term's blocks in order, until it returns false.
template <typename Fn>
void PostingTable::ForEachBlock(std::string_view term, Fn&& fn) {
  if (layout_ == Layout::kTermKeyed) {
    auto s = sql_.Prepare("SELECT first, data FROM postings WHERE term = ?1 ORDER BY first");
    s->BindBlob(1, term);
    while (s->Step())
      if (!fn(static_cast<int>(s->Int(0)), s->Blob(1))) return;
    return;
  }
  auto row = Row(term);
  if (!row) return;
  if (row->inlined) {
    // Inline data is a single block, so the answer of fn, whether to go on, does not matter here.
    fn(0, std::string_view(row->data));
    return;
  }
  ForEachNumberedBlock(row->id, fn);
}

std::int64_t PostingTable::PostingCount(std::string_view term) {
  if (layout_ == Layout::kNumbered) {
    auto row = Row(term);
    if (!row) return 0;
    if (row->inlined) {
      long n = CountCompactBlock(row->data);
      // A negative count is how the codec reports damaged data, so it must not reach the caller as
      // a number.
      if (n < 0) Damaged(term);
      return n;
    }
    // Over no rows total() gives 0 where sum() would give NULL. The result comes from the count
    // column and not from the data, so it is right only while PutBlock gets the true counts.
    auto s = sql_.Prepare("SELECT total(count) FROM postings WHERE id = ?1");
    s->Bind(1, row->id);
    return s->Step() ? s->Int(0) : 0;
  }
  auto s = sql_.Prepare("SELECT total(count) FROM postings WHERE term = ?1");
  s->BindBlob(1, term);
  return s->Step() ? s->Int(0) : 0;
}

// Decodes whole blocks and cuts the surplus afterwards: with blocks of 4 postings and a limit of
// 5, two blocks are read and 8 postings are cut to 5. The limit is compared with the full size of
// `out`, so entries present at the call count too.
void PostingTable::ReadPostings(std::string_view term, std::vector<Posting>& out, std::size_t limit) {
  ForEachBlock(term, [&](int first, std::string_view data) {
    if (!Decode(data, first, out)) Damaged(term);
    return out.size() < limit;
  });
  if (out.size() > limit) out.resize(limit);
}

void PostingTable::CollectMfns(std::string_view term, std::span<const int> ids, std::vector<int>& out) {
  const size_t start = out.size();
  ForEachBlock(term, [&](int first, std::string_view data) {
    // Comparing the first new MFN with the last old one is enough to check the seam between
    // blocks: after 3, 7 a block that starts with 7 is damaged. What the caller had in `out`
    // before `start` is left out of the check.
    size_t before = out.size();
    if (!DecodeMfns(data, first, ids, out)) Damaged(term);
    // Blocks of one term hold ascending, disjoint MFN ranges, so the result stays distinct and
    // ascending; a file that breaks this is damaged.
    if (before > start && out.size() > before && out[before] <= out[before - 1]) Damaged(term);
    return true;
  });
}

// One MFN can turn up under several terms and the seams between them are not checked, so the
// caller has to sort and remove repeats.
void PostingTable::CollectPrefixMfns(std::string_view prefix, std::span<const int> ids, std::vector<int>& out,
                                     const std::function<void()>& onBlock) {
  auto end = PrefixEnd(prefix);
  if (layout_ == Layout::kNumbered) {
    // Without an upper bound the scan runs to the end of the table.
    auto s = end ? sql_.Prepare("SELECT term, id, data FROM terms WHERE term >= ?1 AND term < ?2")
                 : sql_.Prepare("SELECT term, id, data FROM terms WHERE term >= ?1");
    s->BindBlob(1, prefix);
    if (end) s->BindBlob(2, *end);
    while (s->Step()) {
      if (!s->IsNull(2)) {
        // Runs before the decoding, so that a throw from it spares the work on this block.
        if (onBlock) onBlock();
        if (!DecodeMfns(s->Blob(2), 0, ids, out)) Damaged(s->Blob(0));
        continue;
      }
      const std::string term(s->Blob(0));
      // This opens a second statement while the outer scan is still on its row, one for each
      // numbered term.
      ForEachNumberedBlock(s->Int(1), [&](int first, std::string_view data) {
        if (onBlock) onBlock();
        if (!DecodeMfns(data, first, ids, out)) Damaged(term);
        return true;
      });
    }
    return;
  }
  auto s = end ? sql_.Prepare("SELECT term, first, data FROM postings WHERE term >= ?1 AND term < ?2")
               : sql_.Prepare("SELECT term, first, data FROM postings WHERE term >= ?1");
  s->BindBlob(1, prefix);
  if (end) s->BindBlob(2, *end);
  while (s->Step()) {
    if (onBlock) onBlock();
    if (!DecodeMfns(s->Blob(2), static_cast<int>(s->Int(1)), ids, out)) Damaged(s->Blob(0));
  }
}

// Counts the same units for which CollectPrefixMfns calls onBlock. The search uses it as the
// ceiling for its prefix terms, so the two must stay in step.
std::int64_t PostingTable::BlockCount() {
  // In layout 2 a term whose postings sit in its dictionary row counts as one block.
  auto s = sql_.Prepare(Pick("SELECT count(*) FROM postings",
                             "SELECT (SELECT count(*) FROM postings) +"
                             " (SELECT count(*) FROM terms WHERE data IS NOT NULL)"));
  return s->Step() ? s->Int(0) : 0;
}

std::optional<PostingTable::TermRow> PostingTable::Row(std::string_view term) {
  auto s = sql_.Prepare("SELECT id, data FROM terms WHERE term = ?1");
  s->BindBlob(1, term);
  if (!s->Step()) return std::nullopt;
  TermRow row;
  // Data that is not NULL marks the inline form. The id then means nothing, as PutInline stores
  // NULL there.
  row.inlined = !s->IsNull(1);
  row.id = s->Int(0);
  if (row.inlined) row.data = s->Blob(1);
  return row;
}

// Drops any number the term had. Blocks stored under that number stay in postings until
// DeleteBlock removes them, so fetch the number with Row first.
void PostingTable::PutInline(std::string_view term, std::string_view data) {
  auto s = sql_.Prepare("INSERT OR REPLACE INTO terms(term, id, data) VALUES(?1, NULL, ?2)");
  s->BindBlob(1, term).BindBlob(2, data);
  s->Run();
}

// Clears the inline data, so the postings must be written again as blocks. Until one exists, the
// dictionary walk skips the term.
void PostingTable::PutNumbered(std::string_view term, std::int64_t id) {
  auto s = sql_.Prepare("INSERT OR REPLACE INTO terms(term, id, data) VALUES(?1, ?2, NULL)");
  s->BindBlob(1, term).Bind(2, id);
  s->Run();
}

void PostingTable::DeleteRow(std::string_view term) {
  auto s = sql_.Prepare("DELETE FROM terms WHERE term = ?1");
  s->BindBlob(1, term);
  s->Run();
}

// The counter in meta only moves up: with no row yet the first call returns 1 and stores 2.
// Handing out a number twice would mix the blocks of two terms. Reading and storing are separate
// statements, so two writers must not interleave here.
std::int64_t PostingTable::NewTermId() {
  std::int64_t id = 1;
  {
    auto s = sql_.Prepare("SELECT value FROM meta WHERE key = 'next term'");
    if (s->Step()) id = s->Int(0);
  }
  auto s = sql_.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('next term', ?1)");
  s->Bind(1, id + 1);
  s->Run();
  return id;
}

// Binds the key as ?1 in both layouts; callers number their own parameters from 2.
StatementUse PostingTable::PrepareKeyed(const char* termKeyed, const char* numbered, const TermKey& key) {
  auto s = sql_.Prepare(Pick(termKeyed, numbered));
  if (layout_ == Layout::kTermKeyed)
    s->BindBlob(1, key.term);
  else
    s->Bind(1, key.id);
  return s;
}

// With blocks starting at 10, 50 and 90, MFN 60 finds the block at 50. MFN 5 lies before them all,
// so the second query returns the block at 10.
std::optional<PostingTable::Block> PostingTable::BlockFor(const TermKey& key, int mfn) {
  auto read = [&](const char* termKeyed, const char* numbered) -> std::optional<Block> {
    auto s = PrepareKeyed(termKeyed, numbered, key);
    s->Bind(2, mfn);
    if (!s->Step()) return std::nullopt;
    return Block{static_cast<int>(s->Int(0)), static_cast<int>(s->Int(1)), std::string(s->Blob(2))};
  };
  if (auto b = read("SELECT first, count, data FROM postings WHERE term = ?1 AND first <= ?2"
                    " ORDER BY first DESC LIMIT 1",
                    "SELECT first, count, data FROM postings WHERE id = ?1 AND first <= ?2"
                    " ORDER BY first DESC LIMIT 1"))
    return b;
  return read("SELECT first, count, data FROM postings WHERE term = ?1 AND first > ?2 ORDER BY first LIMIT 1",
              "SELECT first, count, data FROM postings WHERE id = ?1 AND first > ?2 ORDER BY first LIMIT 1");
}

// Replaces a block only when `first` is unchanged. If a new posting moves the start from 10 to 8,
// the row at 10 stays and needs DeleteBlock, or its postings would be stored twice.
void PostingTable::PutBlock(const TermKey& key, int first, int count, std::string_view data) {
  auto s = PrepareKeyed("INSERT OR REPLACE INTO postings(term, first, count, data) VALUES(?1, ?2, ?3, ?4)",
                        "INSERT OR REPLACE INTO postings(id, first, count, data) VALUES(?1, ?2, ?3, ?4)", key);
  s->Bind(2, first).Bind(3, count).BindBlob(4, data);
  s->Run();
}

// Removing the last block of a numbered term leaves its dictionary row behind, which LIVE then
// hides.
void PostingTable::DeleteBlock(const TermKey& key, int first) {
  auto s = PrepareKeyed("DELETE FROM postings WHERE term = ?1 AND first = ?2",
                        "DELETE FROM postings WHERE id = ?1 AND first = ?2", key);
  s->Bind(2, first);
  s->Run();
}

}  // namespace tyxo::ix
