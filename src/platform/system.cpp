/*
 * Supplies the local time, the computer name and process exit, each from an installed replacement
 * if there is one and otherwise from the system. One mutex guards the three replacements.
 */
#include "system.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::function<LocalTime()> g_clock;
std::function<std::string()> g_name;
std::function<void(int)> g_exit;
}  // namespace

LocalTime Now() {
  {
    std::lock_guard lock(g_mutex);
    // The replacement runs with g_mutex held, so it must not call back into a function here that
    // locks it.
    if (g_clock) return g_clock();
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void SetClock(std::function<LocalTime()> clock) {
  std::lock_guard lock(g_mutex);
  g_clock = std::move(clock);
}

std::string ComputerName() {
  {
    std::lock_guard lock(g_mutex);
    if (g_name) return g_name();
  }
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "LOCALHOST";
  std::string name = buf;
  // Only the host part is kept: "pc7.lan" becomes "PC7".
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  // Windows computer names are upper case.
  for (auto& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return name;
}

void SetComputerName(std::function<std::string()> name) {
  std::lock_guard lock(g_mutex);
  g_name = std::move(name);
}

void ExitProgram(int code) {
  std::function<void(int)> handler;
  {
    std::lock_guard lock(g_mutex);
    // The handler is copied so that it runs unlocked and may itself use these services.
    handler = g_exit;
  }
  if (handler) handler(code);
  std::exit(code & 0xFF);
}

void SetExitHandler(std::function<void(int)> handler) {
  std::lock_guard lock(g_mutex);
  g_exit = std::move(handler);
}

}  // namespace platform
