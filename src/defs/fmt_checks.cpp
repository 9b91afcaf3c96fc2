#include "defs/fmt_checks.h"

#include "db/fmt21_record.h"
#include "db/message_entries.h"
#include "platform/codepage.h"

bool HoldsCaret(const std::string& text) { return text.find('^') != std::string::npos; }

int CheckLineTexts(const std::string& label, const std::string& validation) {
  return HoldsCaret(label) || HoldsCaret(validation) ? msg::kFmtCaretRefused : 0;
}

int CheckTabs(const std::array<WorksheetTab, 10>& tabs) {
  for (const WorksheetTab& tab : tabs)
    if (!TabRangeListAcceptable(tab.ranges)) return msg::kFmtTabRangeTooHigh;
  for (const WorksheetTab& tab : tabs)
    if (HoldsCaret(tab.caption) || HoldsCaret(tab.ranges)) return msg::kFmtCaretRefused;
  return 0;
}

int CheckNewName(const std::string& name, const std::vector<std::string>& notAllowed) {
  const std::string upper = platform::UpperWin1252(name);
  for (const std::string& other : notAllowed)
    if (platform::UpperWin1252(other) == upper) return msg::kFmtNameRefused;
  return 0;
}
