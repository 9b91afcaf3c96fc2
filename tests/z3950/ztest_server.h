#pragma once
// A real yaz-ztest Z39.50 server on a free port of 127.0.0.1, started by the object and ended by
// its process id when the object goes, or by the system when the thread that made the object
// dies (a crashed test leaves none running). Its database "Default" answers a query term with
// leading digits with that many hits (the 24 test records over and over); database-name options
// such as "Default?fetch-delay=2" make it slow; an unknown database gives diagnostic 109.
#include <sys/types.h>

#include <string>

class ZTestServer {
 public:
  // logFile: where the server writes its log (a file in the test's temporary folder).
  explicit ZTestServer(const std::string& logFile);
  ~ZTestServer();
  ZTestServer(const ZTestServer&) = delete;
  ZTestServer& operator=(const ZTestServer&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }

  // A port of 127.0.0.1 that nothing listens on (bound and released again).
  static int FreePort();

 private:
  bool StartOn(int port, const std::string& logFile);
  void Stop();

  pid_t pid_ = -1;
  int port_ = 0;
};
