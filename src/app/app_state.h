#pragma once
// Process-wide state of the application shell, used by the user-interface thread only.
#include <string>

struct AppFlags {
  bool firstOpen = false;        // set at start-up, cleared by the first File > Open
  bool titleRefresh = false;     // the main window is to be retitled when the loop goes idle
  bool closingAll = false;       // Close All is running: the save prompt offers only Yes and No
  bool clipboardFilled = false;  // the record clipboard holds a record
};

AppFlags& Flags();

// The display name of the menu profile (record 1 of the menu database, before its "["), shown
// in the main window's title.
std::string& MenuProfileName();
