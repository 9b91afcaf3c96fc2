#include "ztest_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const sockaddr_in address = Loopback(port);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// Starts the program argv[0] with stdin, stdout and stderr on /dev/null and ended by SIGTERM
// when the test process dies: a test binary that crashes leaves no server behind, and none
// holding the test runner's output pipe open (which would make the runner wait for it until its
// timeout). Only async-signal-safe calls between fork and exec. The child's id, or -1.
pid_t SpawnTiedToThisProcess(char* const argv[]) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) ::_exit(127);
  for (int fd = 0; fd <= 2; ++fd)
    if (::dup2(null, fd) < 0) ::_exit(127);
  if (null > 2) ::close(null);
  ::execvp(argv[0], argv);
  ::_exit(127);
}

}  // namespace

int ZTestServer::FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

ZTestServer::ZTestServer(const std::string& logFile) {
  // Another program may take the free port before the server binds it: then try another.
  for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
    const int port = FreePort();
    if (port > 0 && StartOn(port, logFile)) port_ = port;
  }
}

ZTestServer::~ZTestServer() { Stop(); }

bool ZTestServer::StartOn(int port, const std::string& logFile) {
  const std::string listener = "tcp:127.0.0.1:" + std::to_string(port);
  // -T: one process with a thread per connection, so the one process id ends it all.
  std::vector<std::string> args = {"yaz-ztest", "-T", "-l", logFile, listener};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = SpawnTiedToThisProcess(argv.data());
  if (pid_ <= 0) {
    pid_ = -1;
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it ended: the port was taken
      pid_ = -1;
      return false;
    }
    if (Accepts(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Stop();
  return false;
}

void ZTestServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}
