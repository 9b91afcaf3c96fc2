#include "engine/index/posting_table.h"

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

}  // namespace

std::optional<std::string> PostingTable::OneTerm(const char* sql, std::string_view key) {
  auto s = sql_.Prepare(sql);
  s->BindBlob(1, key);
  if (!s->Step()) return std::nullopt;
  return std::string(s->Blob(0));
}

std::optional<std::string> PostingTable::TermAtOrAfter(std::string_view key) {
  return OneTerm("SELECT term FROM postings WHERE term >= ?1 ORDER BY term LIMIT 1", key);
}

std::optional<std::string> PostingTable::TermAfter(std::string_view key) {
  return OneTerm("SELECT term FROM postings WHERE term > ?1 ORDER BY term LIMIT 1", key);
}

std::optional<std::string> PostingTable::TermBefore(std::string_view key) {
  return OneTerm("SELECT term FROM postings WHERE term < ?1 ORDER BY term DESC LIMIT 1", key);
}

std::optional<std::string> PostingTable::LastTerm() {
  auto s = sql_.Prepare("SELECT term FROM postings ORDER BY term DESC LIMIT 1");
  if (!s->Step()) return std::nullopt;
  return std::string(s->Blob(0));
}

std::int64_t PostingTable::PostingCount(std::string_view term) {
  auto s = sql_.Prepare("SELECT total(count) FROM postings WHERE term = ?1");
  s->BindBlob(1, term);
  return s->Step() ? s->Int(0) : 0;
}

void PostingTable::ReadPostings(std::string_view term, std::vector<Posting>& out, std::size_t limit) {
  auto s = sql_.Prepare("SELECT data FROM postings WHERE term = ?1 ORDER BY first");
  s->BindBlob(1, term);
  while (out.size() < limit && s->Step())
    if (!DecodeBlock(s->Blob(0), out)) Damaged(term);
  if (out.size() > limit) out.resize(limit);
}

void PostingTable::CollectMfns(std::string_view term, std::span<const int> ids, std::vector<int>& out) {
  auto s = sql_.Prepare("SELECT data FROM postings WHERE term = ?1 ORDER BY first");
  s->BindBlob(1, term);
  const size_t start = out.size();
  while (s->Step()) {
    size_t before = out.size();
    if (!DecodeBlockMfns(s->Blob(0), ids, out)) Damaged(term);
    // Blocks of one term hold ascending, disjoint MFN ranges, so the result stays distinct and
    // ascending; a file that breaks this is damaged.
    if (before > start && out.size() > before && out[before] <= out[before - 1]) Damaged(term);
  }
}

void PostingTable::CollectPrefixMfns(std::string_view prefix, std::span<const int> ids, std::vector<int>& out,
                                     const std::function<void()>& onBlock) {
  auto end = PrefixEnd(prefix);
  auto s = end ? sql_.Prepare("SELECT term, data FROM postings WHERE term >= ?1 AND term < ?2")
               : sql_.Prepare("SELECT term, data FROM postings WHERE term >= ?1");
  s->BindBlob(1, prefix);
  if (end) s->BindBlob(2, *end);
  while (s->Step()) {
    if (onBlock) onBlock();
    if (!DecodeBlockMfns(s->Blob(1), ids, out)) Damaged(s->Blob(0));
  }
}

std::int64_t PostingTable::BlockCount() {
  auto s = sql_.Prepare("SELECT count(*) FROM postings");
  return s->Step() ? s->Int(0) : 0;
}

std::optional<PostingTable::Block> PostingTable::BlockFor(std::string_view term, int mfn) {
  auto read = [&](const char* sql) -> std::optional<Block> {
    auto s = sql_.Prepare(sql);
    s->BindBlob(1, term).Bind(2, mfn);
    if (!s->Step()) return std::nullopt;
    return Block{static_cast<int>(s->Int(0)), static_cast<int>(s->Int(1)), std::string(s->Blob(2))};
  };
  if (auto b = read("SELECT first, count, data FROM postings WHERE term = ?1 AND first <= ?2"
                    " ORDER BY first DESC LIMIT 1"))
    return b;
  return read("SELECT first, count, data FROM postings WHERE term = ?1 AND first > ?2"
              " ORDER BY first LIMIT 1");
}

void PostingTable::PutBlock(std::string_view term, int first, int count, std::string_view data) {
  auto s = sql_.Prepare("INSERT OR REPLACE INTO postings(term, first, count, data) VALUES(?1, ?2, ?3, ?4)");
  s->BindBlob(1, term).Bind(2, first).Bind(3, count).BindBlob(4, data);
  s->Run();
}

void PostingTable::DeleteBlock(std::string_view term, int first) {
  auto s = sql_.Prepare("DELETE FROM postings WHERE term = ?1 AND first = ?2");
  s->BindBlob(1, term).Bind(2, first);
  s->Run();
}

}  // namespace tyxo::ix
