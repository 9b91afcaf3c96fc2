#pragma once
// Internal to src/engine: which journal an inverted file uses: WAL on a local filesystem; SQLite's
// rollback journal on a network filesystem, where the shared memory that WAL needs does not work
// across hosts.
#include <cstdint>
#include <string>

namespace tyxo::ix {

// True for the statfs f_type of a network filesystem (NFS, SMB/CIFS, AFS, Coda, 9P, Ceph, ...).
bool IsNetworkFilesystemType(std::int64_t fsType);

// Whether the file (or, when it does not exist yet, its folder) lies on a network filesystem.
bool OnNetworkFilesystem(const std::string& hostPath);

}  // namespace tyxo::ix
