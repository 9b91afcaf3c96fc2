#pragma once
// Real MARC records for the tests: yaz-ztest started on a unix socket in a test's folder serves
// them, and they are fetched raw (ISO 2709) through YAZ's ZOOM client. The server is stopped by
// its pid when the object goes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <yaz/zoom.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace importfix {

class ZtestServer {
 public:
  explicit ZtestServer(const std::string& folder) : socket_(folder + "/ztest.sock") {
    const std::string address = "unix:" + socket_;
    const std::string log = folder + "/ztest.log";
    std::vector<std::string> args = {"yaz-ztest", "-l", log, address};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "yaz-ztest", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    for (int i = 0; i < 100 && pid_ > 0 && !std::filesystem::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~ZtestServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  ZtestServer(const ZtestServer&) = delete;
  ZtestServer& operator=(const ZtestServer&) = delete;

  bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }

  // The first count records of a search of the Default database, each as ISO 2709 bytes.
  std::vector<std::string> Fetch(int count) const {
    std::vector<std::string> records;
    ZOOM_options options = ZOOM_options_create();
    ZOOM_options_set(options, "databaseName", "Default");
    ZOOM_options_set(options, "preferredRecordSyntax", "usmarc");
    ZOOM_connection c = ZOOM_connection_create(options);
    ZOOM_connection_connect(c, ("unix:" + socket_).c_str(), 0);
    // The test server answers a number as the search term with that many hits.
    ZOOM_resultset set = ZOOM_connection_search_pqf(c, std::to_string(count).c_str());
    if (ZOOM_connection_errcode(c) == 0) {
      for (int i = 0; i < count; ++i) {
        ZOOM_record rec = ZOOM_resultset_record(set, static_cast<size_t>(i));
        int length = 0;
        const char* raw = rec ? ZOOM_record_get(rec, "raw", &length) : nullptr;
        if (!raw || length <= 0) break;
        records.emplace_back(raw, static_cast<std::size_t>(length));
      }
    }
    ZOOM_resultset_destroy(set);
    ZOOM_connection_destroy(c);
    ZOOM_options_destroy(options);
    return records;
  }

 private:
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace importfix
