#pragma once
// CPftBackup: the copies of a print-format database's master and cross-reference files that the
// print-format manager takes when it opens, so that Cancel can put the database back as it was.
// Next to pft21.mst they are pft21.ms~ (the master file) and pft21.xr~ (pft21.xrf).
//
// Only a pair of copies taken by this run is ever copied back: when the database did not exist at
// the opening, or one of the copies failed, Restore leaves the database (and any copies an
// earlier run left behind) alone. A copy back that fails keeps both copies, which are then the
// only record of the opening state.
#include <string>

class CPftBackup {
 public:
  // The three companion names of a master-file path (Windows form, ending in ".mst").
  static std::string MasterCopyPath(const std::string& mst);  // last character replaced by "~"
  static std::string XrfPath(const std::string& mst);         // last three characters by "xrf"
  static std::string XrfCopyPath(const std::string& mst);     // last three characters by "xr~"

  enum class Taken { kNone, kMade, kFailed };
  // Copies both files over older copies when the master file exists; kNone when it does not,
  // kFailed when either copy failed (Restore will then do nothing).
  Taken Take(const std::string& mst);
  bool Made() const { return made_; }

  // Deletes both copies (OK).
  void Discard();
  // Copies this run's copies back over the database and deletes them: true when done or when
  // there was nothing of this run to restore, false when a copy back failed.
  bool Restore();

 private:
  std::string mst_;
  bool made_ = false;
};
