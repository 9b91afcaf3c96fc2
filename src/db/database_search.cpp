// CTyxoDatabase: search, the dictionary walk and index updates. Expressions, keys and terms pass
// raw (database code page).
#include <algorithm>
#include <cstring>
#include <vector>

#include "db/database.h"
#include "engine/master_file.h"
#include "engine/tyxo.h"
#include "platform/files.h"

// The answer is slot 1 of the header that the engine fills, not the engine's own return value.
int CTyxoDatabase::Search(const std::string& expression) {
  TyxoSearch(space_, expression, searchHeader_);
  return searchHeader_[1];
}

// The same number is passed as both ends of the range, so one hit at most is asked for.
int CTyxoDatabase::GetHitMfn(int i) {
  std::vector<int> mfns;
  // A hit outside the result gives 0, never the MFN of an earlier call.
  lastHit_ = TyxoGetHitMfns(space_, i, i, mfns) == 1 ? mfns[0] : 0;
  return lastHit_;
}

int CTyxoDatabase::SeekTerm(const std::string& key) {
  // Clearing first keeps the tail of a longer earlier term from trailing a short key; the copy
  // then stops one byte early to leave a terminator.
  termBuffer_.fill('\0');
  std::memcpy(termBuffer_.data(), key.data(), std::min(key.size(), termBuffer_.size() - 1));
  TyxoSeekTerm(space_, termBuffer_);
  TyxoNextTerm(space_, termBuffer_);
  // The caller gets the status of this last step back, not that of the seek.
  return TyxoPrevTerm(space_, termBuffer_);
}

std::string CTyxoDatabase::GetTerm() { return std::string(termBuffer_.data(), strnlen(termBuffer_.data(), termBuffer_.size())); }

int CTyxoDatabase::NextTerm() { return TyxoNextTerm(space_, termBuffer_); }

int CTyxoDatabase::PrevTerm() { return TyxoPrevTerm(space_, termBuffer_); }

// Definition and inverted file are set before the record is indexed, and the inverted file is
// created just when setting it fails.
int CTyxoDatabase::IndexRecord(const std::string& name, int mfn) {
  TyxoSetFst(space_, "@" + name);
  TyxoSetIndexAux(space_, "@" + name);
  if (TyxoSetInvertedFile(space_, name) != 0) TyxoCreateInvertedFile(space_);
  return TyxoIndexRecord(space_, mfn);
}

int CTyxoDatabase::EnsureFst(const std::string& name, const std::string& fstText) {
  const std::string fst = tyxo::StripMstExtension(name) + ".fst";
  // An existing definition file is kept and fstText ignored. A failed write returns before the
  // space is changed.
  if (!platform::FileExists(fst) && !platform::WriteFileReplace(fst, fstText)) return tyxo::kIoError;
  TyxoSetFst(space_, "@" + name);
  if (TyxoSetInvertedFile(space_, name) != 0) return TyxoCreateInvertedFile(space_);
  return 0;
}
