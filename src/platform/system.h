#pragma once
// The few system services the program asks of Windows: the local clock, the computer name and
// ending the process. Each can be replaced by tests.
#include <functional>
#include <string>

namespace platform {

struct LocalTime {
  int year = 0, month = 0, day = 0;      // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;  // 24-hour clock
  int weekday = 0;                       // 0 = Sunday
};

LocalTime Now();
// Replaces the clock (nullptr restores the system one).
void SetClock(std::function<LocalTime()> clock);

std::string ComputerName();
void SetComputerName(std::function<std::string()> name);

// Ends the process with an exit code (-1 becomes exit status 255). A handler installed by a test
// runs instead; it must not return (it throws), otherwise the process ends anyway.
[[noreturn]] void ExitProgram(int code);
void SetExitHandler(std::function<void(int)> handler);

}  // namespace platform
