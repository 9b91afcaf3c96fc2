/*
 * Copies the two table files aside and back, with a flag that ties a restore to a completed
 * backup.
 */
#include "defs/fdt21_backup.h"

#include "platform/files.h"

// "C:\db\fdt21.mst" gives the base "C:\db\fdt21."; a path under three characters gives an empty
// one.
Fdt21Backup::Fdt21Backup(std::string mstPath) : base_(mstPath.substr(0, mstPath.size() >= 3 ? mstPath.size() - 3 : 0)) {}

bool Fdt21Backup::Make() {
  Remove();
  // An old copy that survived the removal counts as a failure.
  const bool copied = !platform::FileExists(MstCopy()) && !platform::FileExists(XrfCopy()) &&
                      platform::CopyFileOverwrite(base_ + "mst", MstCopy()) &&
                      platform::CopyFileOverwrite(base_ + "xrf", XrfCopy());
  if (!copied) {
    Remove();
    return false;
  }
  made_ = true;
  return true;
}

bool Fdt21Backup::Restore() {
  if (!made_) return false;
  return platform::CopyFileOverwrite(MstCopy(), base_ + "mst") && platform::CopyFileOverwrite(XrfCopy(), base_ + "xrf");
}

void Fdt21Backup::Remove() {
  for (const std::string& copy : {MstCopy(), XrfCopy()}) {
    if (platform::FileExists(copy)) platform::DeleteFile(copy);
  }
  made_ = false;
}
