#pragma once
// Internal to src/engine: the inverted file B.ix: an SQLite database.
//
//   meta(key, value)                      format name and version; hashes of the index
//                                         definition and of the character tables of the last full
//                                         rebuild (each record's stored hash covers both as well,
//                                         so a change of either makes every record count as changed);
//                                         "incomplete" while a full rebuild into an empty file has
//                                         not committed (a file without it is complete)
//   terms(term, id, data)                 (layout 2) the dictionary. A term whose postings all
//                                         belong to few records keeps them here in `data` (one
//                                         block, MFNs from 0; id NULL), and those records' term
//                                         lists name it by its bytes; any other term has a number
//                                         `id` and its blocks in `postings`, and records name it by
//                                         that number. A numbered term never goes back into its row;
//                                         when its postings are all gone the row (and number) may
//                                         stay, but the term is no longer in the dictionary
//   postings(id, first, count, data)      one row per term and block of postings (layout 1: keyed
//                                         by the term itself); `first` is the block's lowest MFN,
//                                         `data` the packed postings (compact_codec.h, layout 1
//                                         posting_codec.h); the blocks of a term cover disjoint
//                                         MFN ranges, and the postings of one MFN stay in one block
//   records(mfn, hash, terms)             one row per indexed record: the hash of the record as
//                                         last indexed and its term numbers (layout 1: its packed
//                                         term list)
//
// Files of layout 1 (meta version 1) keep answering and taking updates in their own layout; a
// full rebuild or emptying puts in layout 2.
//
// Terms are BLOBs, so SQLite orders them by unsigned bytes. Opening never creates the file;
// creating empties an existing one with SQL (other connections keep working on it). Local files
// use WAL, files on a network filesystem the rollback journal; every connection waits up to
// 5 seconds for a lock before it reports busy. No transaction outlives a call.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

enum class Layout { kTermKeyed = 1, kNumbered = 2 };

class IndexDb {
 public:
  // Opens an existing inverted file (a Windows-form or host path). Returns 0, kAbsent when the
  // file does not exist (nothing is created), or a negative status with `error` set.
  int Open(const std::string& path, std::string& error);
  // Creates the inverted file, or empties an existing one. 0 or a negative status. With
  // `forRebuild` the new file is marked incomplete, in the same transaction, until a full rebuild
  // commits into it.
  int Create(const std::string& path, std::string& error, bool forRebuild = false);
  // Makes a damaged or unreadable file an empty inverted file marked incomplete, in place and
  // through SQLite's locks (other connections see the new file). 0 or a negative status.
  int Reset(const std::string& path, std::string& error);
  // True when the open file carries the incomplete mark.
  bool Incomplete();
  static constexpr const char* kIncompleteKey = "incomplete";
  void Close();
  bool IsOpen() const { return sql_.IsOpen(); }

  Connection& Sql() { return sql_; }
  const std::string& HostPath() const { return hostPath_; }
  bool UsesWal() const { return wal_; }
  Layout FileLayout() const { return layout_; }

  // Inside a transaction of the caller: reads the layout again when another connection changed
  // the schema (a rebuild puts in the current layout under open spaces).
  void CheckLayout();
  // Inside the caller's write transaction: drops every table and makes the empty tables of the
  // current layout.
  void ResetSchema();

  std::optional<std::string> Meta(const char* key);
  void SetMeta(const char* key, const std::string& value);  // inside the caller's transaction

  // The page cache of this connection, in KiB (bulk builds raise it for their run).
  static constexpr int kDefaultCacheKiB = 16384;
  void SetCacheKiB(int kib);

 private:
  void Configure();
  // Reads the layout of an inverted file of ours; false when the file is none.
  bool ReadLayout();
  int OpenForCreate(const std::string& path, std::string& error);
  void MakeSchema(bool forRebuild);

  Connection sql_;
  std::string hostPath_;
  bool wal_ = false;
  Layout layout_ = Layout::kNumbered;
  std::int64_t schemaVersion_ = -1;
};

}  // namespace tyxo::ix
