/*
 * Turns the numeric codes of menu entries into the command ids the application handles.
 * LookupMenuCode scans kTable from the top and gives the first match, so the order of the rows
 * decides when a code occurs twice.
 */
#include "app/menu_code_table.h"

#include "ui/command_ids.h"

namespace {

using namespace ui::cmd;

// The {0, 0} row ends the scan, so new rows belong above it. Code 10213 gives kViewClipboard,
// while kDropDatabase is reached through 10810.
const MenuCodeEntry kTable[] = {
    {1001, kRecent1},
    {1002, kRecent2},
    {1003, kRecent3},
    {1004, kRecent4},
    {1005, kRecent5},
    {10101, kFileOpen},
    {10102, kCloseDatabase},
    {10103, kCloseAll},
    {10104, kImportMarc},
    {10105, kZ3950Dialog},
    {10106, kZ3950Maintenance},
    {10111, kExportMarc},
    {10199, kAppExit},
    {10201, kReloadRecord},
    {10202, kDeleteRecord},
    {10203, kUndeleteRecord},
    {10204, kCopyRecord},
    {10205, kSaveRecord},
    {10206, kNewRecord},
    {10207, kToggleAbsentFields},
    {10208, kDeleteAllFields},
    {10209, kSetModelRecord},
    {10210, kClearModelRecord},
    {10211, kCopyToClipboard},
    {10212, kPasteRecord},
    {10213, kViewClipboard},
    {10213, kDropDatabase},  // never reached: the row above wins
    {10301, kCharacterMap},
    {10302, kSearchWindow},
    {10401, kFullRecordView},
    {10501, kFieldDefinitions},
    {10502, kWorksheetEditor},
    {10503, kPrintFormats},
    {10504, kLowerCase},
    {10505, kUpperCase},
    {10506, kSentenceCase},
    {10507, kTitleCase},
    {10508, kInvertCase},
    {10601, kChangeLanguage},
    {10602, kChangeProfile},
    {10701, kAppAbout},
    {10702, kHelp},
    {10801, kWindowCascade},
    {10802, kWindowTileHorz},
    {10803, kWindowTileVert},
    {10804, kWindowArrange},
    {10810, kDropDatabase},
    {0, 0},
};

}  // namespace

std::span<const MenuCodeEntry> MenuCodeTable() { return kTable; }

// 0 also comes back for code 0 itself, so a caller cannot tell it from an unknown code such as
// 10299.
int LookupMenuCode(int code) {
  for (const auto& row : kTable) {
    if (row.code == 0 && row.commandId == 0) break;
    if (row.code == code) return row.commandId;
  }
  return 0;
}
