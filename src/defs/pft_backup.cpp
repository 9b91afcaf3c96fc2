#include "defs/pft_backup.h"

#include "platform/files.h"

namespace {

std::string ReplaceTail(const std::string& path, std::size_t count, const std::string& tail) {
  if (path.size() < count) return tail;
  return path.substr(0, path.size() - count) + tail;
}

}  // namespace

std::string CPftBackup::MasterCopyPath(const std::string& mst) { return ReplaceTail(mst, 1, "~"); }
std::string CPftBackup::XrfPath(const std::string& mst) { return ReplaceTail(mst, 3, "xrf"); }
std::string CPftBackup::XrfCopyPath(const std::string& mst) { return ReplaceTail(mst, 3, "xr~"); }

CPftBackup::Taken CPftBackup::Take(const std::string& mst) {
  mst_ = mst;
  made_ = false;
  if (!platform::FileExists(mst)) return Taken::kNone;
  made_ = platform::CopyFileOverwrite(mst, MasterCopyPath(mst)) &&
          platform::CopyFileOverwrite(XrfPath(mst), XrfCopyPath(mst));
  return made_ ? Taken::kMade : Taken::kFailed;
}

void CPftBackup::Discard() {
  if (mst_.empty()) return;
  platform::DeleteFile(MasterCopyPath(mst_));
  platform::DeleteFile(XrfCopyPath(mst_));
  made_ = false;
}

bool CPftBackup::Restore() {
  if (!made_) return true;
  const bool master = platform::CopyFileOverwrite(MasterCopyPath(mst_), mst_);
  const bool xrf = master && platform::CopyFileOverwrite(XrfCopyPath(mst_), XrfPath(mst_));
  if (!master || !xrf) return false;
  Discard();
  return true;
}
