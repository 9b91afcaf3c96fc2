// Help and manual pages: a missing page file is reported with its path instead of being passed on.
#include "app/help_page.h"

#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace app {

namespace {

bool IsWebAddress(const std::string& page) {
  const std::string lower = platform::LowerWin1252(page);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

bool OpenHelpPage(const std::string& page) {
  if (!IsWebAddress(page) && !platform::FileExists(page)) {
    platform::ShowMessage(Msg(msg::kHelpPageMissing) + "\n" + page, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  return platform::GetPrompts().OpenDocument(page);
}

}  // namespace app
