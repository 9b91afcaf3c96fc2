#pragma once
// Small rules of the application shell, kept apart from the widgets that use them.
#include <array>
#include <string>

// The main window's title: the database name, " - " when it is not empty, then
// "QUORVEL [" + profile display name + " : " + language code + "]".
std::string MakeWindowTitle(const std::string& databaseName, const std::string& profileName,
                            const std::string& language);

// Adds a profile path to the five recent slots: a path already listed (exact comparison)
// changes nothing; otherwise it takes the first empty slot, or, when all are taken, the oldest
// entry is dropped, the others move up and the path takes slot 5. True when the list changed.
bool AddRecentPath(std::array<std::string, 5>& slots, const std::string& path);

// The message and menu databases of a language (and menu profile) in their folders.
std::string MessageDatabasePath(const std::string& msgFolder, const std::string& language);
std::string MenuDatabasePath(const std::string& menuFolder, const std::string& language, const std::string& profile);

// The period of the worker timer: the tick on which the worker starts (the configured interval)
// and the tick after which the count restarts (the larger of 20 and the interval).
struct WorkerSchedule {
  int interval = 0;  // 0: no timer
  int StartTick() const { return interval; }
  int RestartTick() const { return interval > 20 ? interval : 20; }
};
