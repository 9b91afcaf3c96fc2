#include "engine/index/filesystem_kind.h"

#include <sys/vfs.h>

namespace tyxo::ix {

bool IsNetworkFilesystemType(std::int64_t fsType) {
  switch (static_cast<std::uint32_t>(fsType)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x5346414Fu:  // AFS
    case 0x6B414653u:  // kAFS
    case 0x73757245u:  // Coda
    case 0x564C:       // NCP
    case 0x01021997u:  // 9P
    case 0x00C36400u:  // Ceph
    case 0x47504653u:  // GPFS
    case 0x0BD00BD0u:  // Lustre
    case 0x65735546u:  // FUSE (sshfs and other remote mounts)
      return true;
    default:
      return false;
  }
}

bool OnNetworkFilesystem(const std::string& hostPath) {
  struct statfs st;
  if (::statfs(hostPath.c_str(), &st) == 0) return IsNetworkFilesystemType(st.f_type);
  std::string folder = hostPath;
  auto slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (::statfs(folder.c_str(), &st) == 0) return IsNetworkFilesystemType(st.f_type);
  return false;
}

}  // namespace tyxo::ix
