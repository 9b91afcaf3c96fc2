// Search, the dictionary walk and index updates of a space: forwarded to its SpaceIndex, with the
// records read from the space's master file.
#include <climits>

#include "engine/api_support.h"
#include "engine/index_seams.h"
#include "engine/record_locks.h"
#include "engine/space_members.h"
#include "engine/tyxo.h"

using namespace tyxo;

namespace {

// Runs f(space, index) with the inverted file open when it can be: a file named while it was
// absent may have been made since (by another space or process). A failure says why the file
// could not be opened, when it could not.
template <class F>
int WithIndex(int space, F&& f) {
  return WithSpace(space, [&](Space& s) {
    ix::SpaceIndex& index = IndexOf(s);
    int openStatus = 0;
    std::string openError;
    if (!index.HasInvertedFile() && !s.invertedPath.empty() &&
        (openStatus = index.SetInvertedFile(CompanionPath(s.invertedPath, ".ix"))) < 0)
      openError = index.LastError();
    const int rc = f(s, index);
    if (rc >= 0) return rc;
    if (s.message.empty()) s.message = openStatus < 0 ? openError : index.LastError();
    return openStatus < 0 ? openStatus : rc;
  });
}

// Copies the current term into the buffer (it always fits: terms have at most 30 bytes).
int WriteBack(ix::SpaceIndex& index, int rc, TyxoTermBuffer& term) {
  CopyOut(index.CurrentTerm(), term.data(), static_cast<int>(term.size()) - 1);
  return rc;
}

std::string_view KeyOf(const TyxoTermBuffer& term) {
  std::size_t n = 0;
  while (n < term.size() && term[n] != '\0') ++n;
  return {term.data(), n};
}

}  // namespace

int TyxoSearch(int space, std::string_view expression, TyxoSearchHeader& header) {
  header.fill(0);
  const int rc = WithIndex(space, [&](Space& s, ix::SpaceIndex& index) {
    // Hits stop below the next MFN; an index searched without its master file has no such limit.
    int next = INT_MAX;
    if (MasterRecords records(s.Handle()); records.Valid()) {
      next = records.NextMfn();
      if (next < 0) {
        s.message = "the master file cannot be read";
        index.Search("", 0);  // refused, which drops the previous hits
        return next;
      }
    }
    return index.Search(expression, next);
  });
  header[1] = rc > 0 ? rc : 0;
  return rc;
}

int TyxoGetHitMfns(int space, int first, int last, std::vector<int>& mfns) {
  mfns.clear();
  return WithSpace(space, [&](Space& s) {
    ix::SpaceIndex& index = IndexOf(s);
    if (first < 1) first = 1;
    if (last > index.HitCount()) last = index.HitCount();
    if (last < first) return 0;
    mfns.resize(static_cast<std::size_t>(last - first + 1));
    return index.GetHitMfns(first, last, mfns.data());
  });
}

int TyxoSeekTerm(int space, TyxoTermBuffer& term) {
  return WithIndex(space, [&](Space&, ix::SpaceIndex& index) {
    return WriteBack(index, index.SeekTerm(KeyOf(term)), term);
  });
}

int TyxoNextTerm(int space, TyxoTermBuffer& term) {
  return WithIndex(space, [&](Space&, ix::SpaceIndex& index) { return WriteBack(index, index.NextTerm(), term); });
}

int TyxoPrevTerm(int space, TyxoTermBuffer& term) {
  return WithIndex(space, [&](Space&, ix::SpaceIndex& index) { return WriteBack(index, index.PrevTerm(), term); });
}

int TyxoGetPostings(int space, int first, int count, std::vector<TyxoPosting>& postings) {
  postings.clear();
  return WithIndex(space, [&](Space&, ix::SpaceIndex& index) {
    std::vector<ix::Posting> found;
    const int rc = index.GetPostings(first, count, found);
    for (const ix::Posting& p : found) postings.push_back({p.mfn, p.id, p.occ, p.seq});
    return rc;
  });
}

int TyxoIndexRecord(int space, int mfn) {
  return WithIndex(space, [&](Space& s, ix::SpaceIndex& index) {
    MasterRecords records(s.Handle());
    return index.IndexRecord(records, mfn);
  });
}

int TyxoUpdateIndexRange(int space, int from, int to) {
  return WithIndex(space, [&](Space& s, ix::SpaceIndex& index) {
    MasterRecords records(s.Handle());
    return index.UpdateIndexRange(records, from, to);
  });
}

int TyxoReindexRange(int space, int from, int to) {
  return WithIndex(space, [&](Space& s, ix::SpaceIndex& index) {
    MasterRecords records(s.Handle());
    const Space::Binding bound = s.Bound();
    if (!bound.master || from > 1) return index.ReindexRange(records, from, to);
    // A range from the first record may rebuild the whole file: one rebuild at a time, shown in
    // word 8 of the control record. Writers go on; what they add meanwhile is indexed after it.
    if (const int rc = bound.locks->LockDatabaseByte(kReindexLockByte); rc != kOk) {
      s.message = "another full reindex stayed busy; the inverted file was not rebuilt";
      return rc;
    }
    const int rc = index.ReindexRange(records, from, to);
    bound.locks->UnlockDatabaseByte(kReindexLockByte);
    return rc;
  });
}

int TyxoReindexStepA(int space) {
  return WithSpace(space, [](Space&) { return static_cast<int>(kOk); });
}

int TyxoReindexStepB(int space) {
  return WithSpace(space, [](Space&) { return static_cast<int>(kOk); });
}
