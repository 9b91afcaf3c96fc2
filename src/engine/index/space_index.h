#pragma once
// Everything a space keeps for its inverted file: the open file, the index definition with its
// stop words, the last search result and the dictionary position. One thread uses a SpaceIndex
// at a time; several SpaceIndex objects (in one process or many) may work on one file at once.
//
// Paths are the final file names (Windows form or host paths): the space derives B.ix, B.fst
// and B.stw from its master file. Records come from a RecordSource and index terms from the
// IndexFormats of the compiler given at construction (the format language).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/index/dictionary_cursor.h"
#include "engine/index/fst.h"
#include "engine/index/index_check.h"
#include "engine/index/index_db.h"
#include "engine/index/index_formats.h"
#include "engine/index/posting_codec.h"
#include "engine/index/record_source.h"

namespace tyxo::ix {

class SpaceIndex {
 public:
  explicit SpaceIndex(IndexFormatCompiler compiler);

  // Opens the inverted file (never creating it); "" closes. 0, kAbsent (the path is kept, so
  // CreateInvertedFile can follow) or a negative status.
  int SetInvertedFile(const std::string& ixPath);
  // Creates the inverted file of the last SetInvertedFile, or empties it when it exists.
  int CreateInvertedFile();
  bool HasInvertedFile() const { return db_.IsOpen(); }

  // Reads the index definition; a missing file (or "") means none and is not an error. 0, or a
  // negative status when the file is malformed or a format does not compile (indexing then
  // reports that status).
  int SetFst(const std::string& fstPath);
  // Reads the stop words; a missing file (or "") means none.
  int SetIndexAux(const std::string& stwPath);

  // Searches; the hits are the distinct matching MFNs below nextMfn, ascending. Returns the hit
  // count, or a negative status (syntax error, no inverted file, busy, damaged) with no hits:
  // the previous result is always replaced.
  int Search(std::string_view expression, int nextMfn);
  int HitCount() const { return static_cast<int>(hits_.size()); }
  // Copies hits first..last (1-based, clipped to the result) to out; returns how many.
  int GetHitMfns(int first, int last, int* out) const;
  std::span<const int> Hits() const { return hits_; }

  // The dictionary walk; each returns the postings count of the term landed on, or
  // kEndOfDictionary (-701), or another negative status.
  int SeekTerm(std::string_view key);
  int NextTerm();
  int PrevTerm();
  const std::string& CurrentTerm() const { return cursor_.Term(); }
  // Postings first.. (1-based) of the current term, at most `count`; returns how many, or a
  // negative status.
  int GetPostings(int first, int count, std::vector<Posting>& out);

  // Index updates from the records of `source` (see index_updates.h, full_reindex.h).
  int IndexRecord(RecordSource& source, int mfn);
  int UpdateIndexRange(RecordSource& source, int from, int to);
  // A range covering every record rebuilds the whole file (creating it when it is absent, and
  // from nothing when it is damaged), then indexes the records added meanwhile; a smaller range
  // re-indexes those records whatever their hashes say.
  int ReindexRange(RecordSource& source, int from, int to);

  // Checks the open inverted file against the records of `source` (index_check.h).
  int Check(RecordSource& source, const OlderVersions& older, IndexCheckReport& report);

  // The diagnostic of the last failure.
  const std::string& LastError() const { return lastError_; }

 private:
  int Fail(int status, std::string message);
  int ResetInvertedFile();
  int NeedFile();
  int NeedDefinition();
  template <typename Fn>
  int WithReadTransaction(Fn&& fn);

  IndexFormatCompiler compiler_;
  IndexDb db_;
  std::string ixPath_;
  std::vector<FstLine> fst_;
  std::unique_ptr<IndexFormats> formats_;
  bool hasFst_ = false;
  int fstStatus_ = 0;
  std::string fstError_;
  std::vector<std::string> stopWords_;
  std::vector<int> hits_;
  DictionaryCursor cursor_;
  std::string lastError_;
};

}  // namespace tyxo::ix
