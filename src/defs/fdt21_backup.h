#pragma once
// The backup copies of the field definition table that let the editor undo a run: fdt21.ms~ and
// fdt21.xr~ beside fdt21.mst and fdt21.xrf. Copies left behind by an earlier run are removed
// before new ones are made, so that a restore never brings back an older table; only copies
// made by this object are restored.
#include <string>

class Fdt21Backup {
 public:
  // The table's master file path (Windows form, ending in ".mst").
  explicit Fdt21Backup(std::string mstPath);

  // Removes older copies and copies both files; false (and no copies left) when that failed.
  bool Make();
  bool Made() const { return made_; }
  // Copies both back over the table; false when a copy failed (the backups then stay).
  bool Restore();
  // Deletes the copies; nothing was made is no failure.
  void Remove();

  std::string MstCopy() const { return base_ + "ms~"; }
  std::string XrfCopy() const { return base_ + "xr~"; }

 private:
  std::string base_;  // the path without its last three characters
  bool made_ = false;
};
