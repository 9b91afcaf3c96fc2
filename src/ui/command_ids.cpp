/*
 * Holds the list of command ids behind AllCommandIds and the membership test IsCommandId. The
 * array is static, so the span handed out stays valid.
 */
#include "ui/command_ids.h"

#include <algorithm>

namespace ui::cmd {

namespace {
// Kept by hand: an id added to the header must be added here too, or IsCommandId rejects it. The
// entries are not in numeric order throughout (kSearchButton, 138, comes last), which is why the
// lookup is a linear search and not a binary one.
constexpr int kAll[] = {
    kFileNew,        kFileOpen,        kFileSave,         kEditCopy,         kEditCut,
    kEditPaste,      kEditUndo,        kWindowArrange,    kWindowCascade,    kWindowTileHorz,
    kWindowTileVert, kAppAbout,        kAppExit,          kNextPane,         kPrevPane,
    kNextRecord,     kPrevRecord,      kFirstRecord,      kLastRecord,       kCloseDatabase,
    kCloseAll,       kCopyToClipboard, kSaveRecord,       kCharacterMap,     kPasteRecord,
    kViewClipboard,  kRecent1,         kRecent2,          kRecent3,          kFullRecordView,
    kToggleAbsentFields, kRecent4,     kNewRecord,        kReloadRecord,     kDeleteRecord,
    kUndeleteRecord, kCopyRecord,      kFieldDefinitions, kHelp,             kWorksheetEditor,
    kRecent5,        kPrintFormats,    kSubfieldDown,     kSubfieldUp,       kDeleteAllFields,
    kEditFieldDialog, kSearchWindow,   kImportMarc,       kExportMarc,       kZ3950Dialog,
    kZ3950Maintenance, kDropDatabase,  kChangeLanguage,   kLowerCase,        kUpperCase,
    kSentenceCase,   kTitleCase,       kChangeProfile,    kInvertCase,       kSetModelRecord,
    kClearModelRecord, kSearchButton,
};
}  // namespace

std::span<const int> AllCommandIds() { return kAll; }

bool IsCommandId(int id) { return std::find(std::begin(kAll), std::end(kAll), id) != std::end(kAll); }

}  // namespace ui::cmd
