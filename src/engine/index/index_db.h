#pragma once
// Internal to src/engine: the inverted file B.ix: an SQLite database.
//
//   meta(key, value)                      format name and version; hashes of the index
//                                         definition and of the character tables of the last full
//                                         rebuild (each record's stored hash covers both as well,
//                                         so a change of either makes every record count as changed);
//                                         "incomplete" while a full rebuild into an empty file has
//                                         not committed (a file without it is complete)
//   postings(term, first, count, data)    one row per term and block of postings; `first` is the
//                                         block's lowest MFN, `data` the packed postings
//                                         (posting_codec.h); the blocks of a term cover disjoint
//                                         MFN ranges, and the postings of one MFN stay in one block
//   records(mfn, hash, terms)             one row per indexed record: the hash of the record as
//                                         last indexed and its packed term list
//
// Terms are BLOBs, so SQLite orders them by unsigned bytes. Opening never creates the file;
// creating empties an existing one with SQL (other connections keep working on it). Local files
// use WAL, files on a network filesystem the rollback journal; every connection waits up to
// 5 seconds for a lock before it reports busy. No transaction outlives a call.
#include <optional>
#include <string>

#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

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

  std::optional<std::string> Meta(const char* key);
  void SetMeta(const char* key, const std::string& value);  // inside the caller's transaction

  // The page cache of this connection, in KiB (bulk builds raise it for their run).
  static constexpr int kDefaultCacheKiB = 16384;
  void SetCacheKiB(int kib);

 private:
  void Configure();
  bool HasOurSchema();
  int OpenForCreate(const std::string& path, std::string& error);
  void MakeSchema(bool forRebuild);

  Connection sql_;
  std::string hostPath_;
  bool wal_ = false;
};

}  // namespace tyxo::ix
