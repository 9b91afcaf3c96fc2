#pragma once
// Internal to src/engine: the postings table of the inverted file: the dictionary (its distinct
// terms) and the packed posting blocks of each term. See index_db.h for the layout.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/posting_codec.h"
#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

class PostingTable {
 public:
  explicit PostingTable(Connection& sql) : sql_(sql) {}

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

  struct Block {
    int first = 0;
    int count = 0;
    std::string data;
  };
  // The block of the term that holds (or would hold) postings of `mfn`: the last block whose
  // first MFN is <= mfn, else the term's first block; nullopt when the term has none.
  std::optional<Block> BlockFor(std::string_view term, int mfn);
  void PutBlock(std::string_view term, int first, int count, std::string_view data);
  void DeleteBlock(std::string_view term, int first);

 private:
  std::optional<std::string> OneTerm(const char* sql, std::string_view key);
  Connection& sql_;
};

}  // namespace tyxo::ix
