/*
 * Defines the numbers that tie menu entries, buttons and shortcuts to handlers. Each id is a key
 * in the handler maps of a CommandTarget, so two commands must not share a number: the later
 * registration in a target would replace the earlier one. Ids must not be negative, because the
 * router uses -1 for an action without an id. The values have gaps and kSearchButton lies far
 * below the others, so code should test for membership and not for a range.
 */
#pragma once
// Command ids. Menus, the toolbar and the shortcuts emit these numbers; the command router
// offers each one to the targets of the active window (see ui/command_router.h).
#include <span>

namespace ui::cmd {

// Class-library commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
// Without any handler the router reports it disabled, yet the shortcut table still withholds
// Ctrl+S from the focused widget.
inline constexpr int kFileSave = 57603;          // Ctrl+S; nothing handles it
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kWindowArrange = 57649;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTileHorz = 57651;
inline constexpr int kWindowTileVert = 57652;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
// The shortcut table sends this for F6 and kPrevPane for Shift+F6.
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;

// Record navigation (the view's four image buttons send these).
inline constexpr int kNextRecord = 32771;
inline constexpr int kPrevRecord = 32772;
inline constexpr int kFirstRecord = 32773;
inline constexpr int kLastRecord = 32774;

// Program commands.
inline constexpr int kCloseDatabase = 32779;
inline constexpr int kCloseAll = 32780;
inline constexpr int kCopyToClipboard = 32782;
inline constexpr int kSaveRecord = 32783;
inline constexpr int kCharacterMap = 32784;
inline constexpr int kPasteRecord = 32786;
inline constexpr int kViewClipboard = 32787;
inline constexpr int kRecent1 = 32788;
inline constexpr int kRecent2 = 32789;
inline constexpr int kRecent3 = 32790;
inline constexpr int kFullRecordView = 32791;
inline constexpr int kToggleAbsentFields = 32792;
// Does not follow kRecent3 (32790), so a slot's id cannot be computed as kRecent1 plus an offset;
// index kRecent instead.
inline constexpr int kRecent4 = 32793;
inline constexpr int kNewRecord = 32794;
inline constexpr int kReloadRecord = 32795;
inline constexpr int kDeleteRecord = 32796;
inline constexpr int kUndeleteRecord = 32797;
inline constexpr int kCopyRecord = 32798;
inline constexpr int kFieldDefinitions = 32799;
inline constexpr int kHelp = 32800;
inline constexpr int kWorksheetEditor = 32801;
inline constexpr int kRecent5 = 32802;
inline constexpr int kPrintFormats = 32803;
inline constexpr int kSubfieldDown = 32804;
inline constexpr int kSubfieldUp = 32805;
inline constexpr int kDeleteAllFields = 32806;
inline constexpr int kEditFieldDialog = 32807;
inline constexpr int kSearchWindow = 32815;
inline constexpr int kImportMarc = 32816;
inline constexpr int kExportMarc = 32817;
inline constexpr int kZ3950Dialog = 32818;
inline constexpr int kZ3950Maintenance = 32819;
inline constexpr int kDropDatabase = 32821;
inline constexpr int kChangeLanguage = 32901;
inline constexpr int kLowerCase = 32904;
inline constexpr int kUpperCase = 32905;
inline constexpr int kSentenceCase = 32908;
inline constexpr int kTitleCase = 32909;
inline constexpr int kChangeProfile = 32911;
inline constexpr int kInvertCase = 32912;
inline constexpr int kSetModelRecord = 32914;
inline constexpr int kClearModelRecord = 32915;

// The toolbar's search button.
inline constexpr int kSearchButton = 138;

// The recent-database commands, slot 1 to 5.
inline constexpr int kRecent[5] = {kRecent1, kRecent2, kRecent3, kRecent4, kRecent5};

// Every command id above.
std::span<const int> AllCommandIds();
// True only for listed ids: 32781 is rejected although it lies between kCloseAll and
// kCopyToClipboard.
bool IsCommandId(int id);

}  // namespace ui::cmd
