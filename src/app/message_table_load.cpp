/*
 * Reads message and menu databases as positional records and hands them to the message table and
 * the frame's menu bar. The functions that take a path show the reader's problem text and return
 * false on failure, while the BuildMainMenu that takes records reads no database and so reports
 * nothing.
 */
#include "app/message_table_load.h"

#include "app/app_state.h"
#include "app/config.h"
#include "app/engine_link.h"
#include "app/main_frame.h"
#include "app/message_loader.h"
#include "db/message_table.h"
#include "platform/prompts.h"

namespace {
// Ten texts per record: 530 / 10 = 53 records.
constexpr int kMessageRecords = MessageTable::kCount / 10;
}

std::string MissingDatabaseMessage(const std::string& path) {
  return "The file " + path + " of quorvel.cip does not exist";
}

void ClearMessageTable() { Messages().Clear(); }

bool LoadMessageTable(const std::string& path) {
  ClearMessageTable();
  std::string problem;
  auto records = ReadPositionalRecords(path, kMessageRecords, &problem);
  if (!records) {
    platform::ShowMessage(problem);
    return false;
  }
  Messages().Assign(MessageTexts(*records));
  return true;
}

bool BuildMainMenu(CMainFrame& frame, const std::string& path) {
  std::string problem;
  auto records = ReadPositionalRecords(path, -1, &problem);
  if (!records) {
    platform::ShowMessage(problem);
    return false;
  }
  BuildMainMenu(frame, *records);
  return true;
}

void BuildMainMenu(CMainFrame& frame, const std::vector<PositionalRecord>& records) {
  // BuildMenuModel also writes the profile's display name through the pointer, so bar and name
  // change together.
  frame.SetMenuModel(BuildMenuModel(records, Config().recent, &MenuProfileName()));
}
