#pragma once
// Opening a help page or a page of the cataloguing manual through the desktop.
#include <string>

namespace app {

// Hands the page (a Windows path, or an http or https address) to the desktop's document opener.
// A page file that does not exist is not handed on: a message names it by its path instead.
// True when the page was handed on.
bool OpenHelpPage(const std::string& page);

}  // namespace app
