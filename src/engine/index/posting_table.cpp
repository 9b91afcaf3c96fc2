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
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

// Layout 2 keeps the rows of terms whose postings are gone; the dictionary skips them.
#define LIVE " EXISTS(SELECT 1 FROM postings p WHERE p.id = t.id)"

}  // namespace

std::string PostingTable::Encode(std::span<const Posting> postings) const {
  return layout_ == Layout::kTermKeyed ? EncodeBlock(postings) : EncodeCompactBlock(postings);
}

bool PostingTable::Decode(std::string_view data, int first, std::vector<Posting>& out) const {
  return layout_ == Layout::kTermKeyed ? DecodeBlock(data, out) : DecodeCompactBlock(data, first, out);
}

bool PostingTable::DecodeMfns(std::string_view data, int first, std::span<const int> ids,
                              std::vector<int>& out) const {
  return layout_ == Layout::kTermKeyed ? DecodeBlockMfns(data, ids, out)
                                       : DecodeCompactBlockMfns(data, first, ids, out);
}

std::optional<std::string> PostingTable::OneTerm(const char* sql, std::string_view key) {
  auto s = sql_.Prepare(sql);
  s->BindBlob(1, key);
  if (!s->Step()) return std::nullopt;
  return std::string(s->Blob(0));
}

std::optional<std::string> PostingTable::TermAtOrAfter(std::string_view key) {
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

std::int64_t PostingTable::PostingCount(std::string_view term) {
  auto s = sql_.Prepare(Pick("SELECT total(count) FROM postings WHERE term = ?1",
                             "SELECT total(p.count) FROM terms t JOIN postings p ON p.id = t.id WHERE t.term = ?1"));
  s->BindBlob(1, term);
  return s->Step() ? s->Int(0) : 0;
}

#define BLOCKS_OF_TERM(columns)                                                                    \
  Pick("SELECT " columns " FROM postings WHERE term = ?1 ORDER BY first",                         \
       "SELECT " columns " FROM terms t JOIN postings p ON p.id = t.id WHERE t.term = ?1 ORDER BY p.first")

void PostingTable::ReadPostings(std::string_view term, std::vector<Posting>& out, std::size_t limit) {
  auto s = sql_.Prepare(BLOCKS_OF_TERM("first, data"));
  s->BindBlob(1, term);
  while (out.size() < limit && s->Step())
    if (!Decode(s->Blob(1), static_cast<int>(s->Int(0)), out)) Damaged(term);
  if (out.size() > limit) out.resize(limit);
}

void PostingTable::CollectMfns(std::string_view term, std::span<const int> ids, std::vector<int>& out) {
  auto s = sql_.Prepare(BLOCKS_OF_TERM("first, data"));
  s->BindBlob(1, term);
  const size_t start = out.size();
  while (s->Step()) {
    size_t before = out.size();
    if (!DecodeMfns(s->Blob(1), static_cast<int>(s->Int(0)), ids, out)) Damaged(term);
    // Blocks of one term hold ascending, disjoint MFN ranges, so the result stays distinct and
    // ascending; a file that breaks this is damaged.
    if (before > start && out.size() > before && out[before] <= out[before - 1]) Damaged(term);
  }
}

void PostingTable::CollectPrefixMfns(std::string_view prefix, std::span<const int> ids,
                                     std::vector<int>& out) {
  auto end = PrefixEnd(prefix);
  auto s = end ? sql_.Prepare(Pick("SELECT term, first, data FROM postings WHERE term >= ?1 AND term < ?2",
                                   "SELECT t.term, p.first, p.data FROM terms t JOIN postings p ON p.id = t.id"
                                   " WHERE t.term >= ?1 AND t.term < ?2"))
               : sql_.Prepare(Pick("SELECT term, first, data FROM postings WHERE term >= ?1",
                                   "SELECT t.term, p.first, p.data FROM terms t JOIN postings p ON p.id = t.id"
                                   " WHERE t.term >= ?1"));
  s->BindBlob(1, prefix);
  if (end) s->BindBlob(2, *end);
  while (s->Step())
    if (!DecodeMfns(s->Blob(2), static_cast<int>(s->Int(1)), ids, out)) Damaged(s->Blob(0));
}

std::optional<std::int64_t> PostingTable::TermId(std::string_view term) {
  auto s = sql_.Prepare("SELECT id FROM terms WHERE term = ?1");
  s->BindBlob(1, term);
  if (!s->Step()) return std::nullopt;
  return s->Int(0);
}

std::int64_t PostingTable::AddTerm(std::string_view term) {
  std::int64_t id = 1;
  {
    auto s = sql_.Prepare("SELECT value FROM meta WHERE key = 'next term'");
    if (s->Step()) id = s->Int(0);
  }
  {
    auto s = sql_.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('next term', ?1)");
    s->Bind(1, id + 1);
    s->Run();
  }
  auto s = sql_.Prepare("INSERT INTO terms(term, id) VALUES(?1, ?2)");
  s->BindBlob(1, term).Bind(2, id);
  s->Run();
  return id;
}

StatementUse PostingTable::PrepareKeyed(const char* termKeyed, const char* numbered, const TermKey& key) {
  auto s = sql_.Prepare(Pick(termKeyed, numbered));
  if (layout_ == Layout::kTermKeyed)
    s->BindBlob(1, key.term);
  else
    s->Bind(1, key.id);
  return s;
}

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

void PostingTable::PutBlock(const TermKey& key, int first, int count, std::string_view data) {
  auto s = PrepareKeyed("INSERT OR REPLACE INTO postings(term, first, count, data) VALUES(?1, ?2, ?3, ?4)",
                        "INSERT OR REPLACE INTO postings(id, first, count, data) VALUES(?1, ?2, ?3, ?4)", key);
  s->Bind(2, first).Bind(3, count).BindBlob(4, data);
  s->Run();
}

void PostingTable::DeleteBlock(const TermKey& key, int first) {
  auto s = PrepareKeyed("DELETE FROM postings WHERE term = ?1 AND first = ?2",
                        "DELETE FROM postings WHERE id = ?1 AND first = ?2", key);
  s->Bind(2, first);
  s->Run();
}

}  // namespace tyxo::ix
