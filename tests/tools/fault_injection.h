#pragma once
// Runs the built tyxo program with system calls made to fail, as a full disk or a failing device
// would: a seccomp filter that answers fdatasync and fsync with EIO, or a file size limit that
// makes writes past it fail with EFBIG. Both are set in the child before it starts the program.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <cstddef>

#include "cli_kit.h"

namespace clitest {

struct Faults {
  bool failFlushes = false;      // fdatasync and fsync return EIO
  long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, -1: none
};

inline bool InstallFaults(const Faults& f) {
  if (f.fileSizeLimit >= 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing the program
    rlimit limit{static_cast<rlim_t>(f.fileSizeLimit), static_cast<rlim_t>(f.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  if (!f.failFlushes) return true;
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fdatasync, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// As Tyxo(), with the faults in place.
inline Run TyxoWithFaults(const std::vector<std::string>& args, const std::string& scratch, const Faults& faults) {
  return Tyxo(args, scratch, [&faults] { return InstallFaults(faults); });
}

}  // namespace clitest
