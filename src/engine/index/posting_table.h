#pragma once
// Internal to src/engine: the postings of the inverted file: the dictionary (its distinct terms) and the packed posting
// blocks of each term, in either layout (index_db.h). Reads go by term; the block operations of
// record-by-record updates go by a TermKey: the term in layout 1, its number in layout 2.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/index_db.h"
#include "engine/index/posting_codec.h"
#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

struct TermKey {
  std::string_view term;  // layout 1
  std::int64_t id = 0;    // layout 2
};

class PostingTable {
 public:
  PostingTable(Connection& sql, Layout layout) : sql_(sql), layout_(layout) {}
  explicit PostingTable(IndexDb& db) : PostingTable(db.Sql(), db.FileLayout()) {}

  // Dictionary walk, in unsigned byte order.
  std::optional<std::string> TermAtOrAfter(std::string_view key);
  std::optional<std::string> TermAfter(std::string_view key);
  std::optional<std::string> TermBefore(std::string_view key);
  std::optional<std::string> LastTerm();
  std::int64_t PostingCount(std::string_view term);

  // The term's postings in order, at most `limit`.
  void ReadPostings(std::string_view term, std::vector<Posting>& out, std::size_t limit = SIZE_MAX);
  // Appends the MFNs with postings of the term (ascending, distinct) whose FST line id is one of
  // `ids` (sorted; empty: any).
  void CollectMfns(std::string_view term, std::span<const int> ids, std::vector<int>& out);
  // As CollectMfns for every term that starts with the prefix; the MFNs come term by term
  // (unsorted across terms). `onBlock` is called before each posting block is read (it may
  // throw to stop).
  void CollectPrefixMfns(std::string_view prefix, std::span<const int> ids, std::vector<int>& out,
                         const std::function<void()>& onBlock = {});
  // The number of posting blocks in the file.
  std::int64_t BlockCount();

  // Layout 2: a term's dictionary row, with its postings inline or its number.
  struct TermRow {
    bool inlined = false;
    std::int64_t id = 0;
    std::string data;  // inlined: the postings, one block with MFNs from 0
  };
  std::optional<TermRow> Row(std::string_view term);
  void PutInline(std::string_view term, std::string_view data);
  void PutNumbered(std::string_view term, std::int64_t id);
  void DeleteRow(std::string_view term);
  // A number no term has had yet.
  std::int64_t NewTermId();

  struct Block {
    int first = 0;
    int count = 0;
    std::string data;
  };
  // The block of the term that holds (or would hold) postings of `mfn`: the last block whose
  // first MFN is <= mfn, else the term's first block; nullopt when the term has none.
  std::optional<Block> BlockFor(const TermKey& key, int mfn);
  void PutBlock(const TermKey& key, int first, int count, std::string_view data);
  void DeleteBlock(const TermKey& key, int first);

  // The packed form of this layout.
  std::string Encode(std::span<const Posting> postings) const;
  bool Decode(std::string_view data, int first, std::vector<Posting>& out) const;

 private:
  template <typename Fn>
  void ForEachBlock(std::string_view term, Fn&& fn);
  template <typename Fn>
  void ForEachNumberedBlock(std::int64_t id, Fn&& fn);
  bool DecodeMfns(std::string_view data, int first, std::span<const int> ids, std::vector<int>& out) const;
  std::optional<std::string> OneTerm(const char* sql, std::string_view key);
  const char* Pick(const char* termKeyed, const char* numbered) const {
    return layout_ == Layout::kTermKeyed ? termKeyed : numbered;
  }
  StatementUse PrepareKeyed(const char* termKeyed, const char* numbered, const TermKey& key);

  Connection& sql_;
  Layout layout_;
};

}  // namespace tyxo::ix
