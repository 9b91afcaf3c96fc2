#pragma once
// Child processes for tests of locks and crashes: the child runs a function and ends with _exit,
// so nothing of the test framework runs twice. Spaces are opened after the fork.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace enginetest {

// A one-way channel of bytes between processes.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe(fd) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) close(f);
  }
  void Send(const std::string& s) const {
    const char* p = s.data();
    std::size_t n = s.size();
    while (n > 0) {
      const ssize_t w = write(fd[1], p, n);
      if (w <= 0) return;
      p += w;
      n -= static_cast<std::size_t>(w);
    }
  }
  // One byte; '\0' at the end of the stream.
  char Receive() const {
    char c = 0;
    return read(fd[0], &c, 1) == 1 ? c : '\0';
  }
  void CloseWriteEnd() {
    close(fd[1]);
    fd[1] = -1;
  }
};

// Runs body in a child process; its result is the child's exit status.
inline pid_t Fork(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The exit status of a child (-signal when a signal ended it).
inline int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1000;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace enginetest
