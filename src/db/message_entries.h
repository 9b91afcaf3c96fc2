#pragma once
// The entries of the message table (MessageTable, db/message_table.h) that the program shows,
// by name: Msg(msg::kMandatoryMissing) is the text of entry 81 in the current language. Every
// entry number the code uses is named here, once.
namespace msg {

// Buttons.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kNo = 3;
inline constexpr int kClose = 4;

// Code pages.
inline constexpr int kCodePageTable106Missing = 30;
inline constexpr int kCodePageTable107Missing = 31;
inline constexpr int kCodePageTableUnreadable = 32;

// Saving.
inline constexpr int kMandatoryMissing = 81;
inline constexpr int kMandatoryMissingEnd = 82;
inline constexpr int kSaveCaption = 135;
inline constexpr int kSaveQuestion = 150;

// Definitions and databases.
inline constexpr int kDefinitionUnreadable = 100;
inline constexpr int kNoDatabaseFolder = 110;
inline constexpr int kAskBuildDefinitions = 111;
inline constexpr int kDatabaseFileMissing = 117;

// Navigation and the record view.
inline constexpr int kMfnBelowOne = 101;
inline constexpr int kMfnAboveLast = 105;
inline constexpr int kDeletedHelp = 106;
inline constexpr int kWorksheetCaption = 170;
inline constexpr int kReplaceModel = 210;
inline constexpr int kModelInUse = 211;
inline constexpr int kContentHeader = 310;
inline constexpr int kNameHeader = 311;
inline constexpr int kTagHeader = 312;
inline constexpr int kIndicatorBlankStart = 340;
inline constexpr int kIndicatorBlankItem = 350;
inline constexpr int kNoWorksheet = 351;
inline constexpr int kIndicator1Caption = 521;
inline constexpr int kIndicator2Caption = 522;

// The record viewer.
inline constexpr int kRecordViewerTitle = 58;

// Field grid editing.
inline constexpr int kDelimiterWarning = 370;
inline constexpr int kDelimiterInFieldText = 371;
inline constexpr int kDelimiterInSubfieldText = 372;

// Formats.
inline constexpr int kFormatSyntaxError = 190;
inline constexpr int kFormatFileUnreadable = 192;
inline constexpr int kFormatUnknownName = 193;
inline constexpr int kFieldUpdateMalformed = 203;

// The print-format manager.
inline constexpr int kPftListCaption = 56;
inline constexpr int kPftEditCaption = 57;
inline constexpr int kPftNameExists = 121;
inline constexpr int kPftDeleteAsk = 124;
inline constexpr int kPftHelpButton = 131;
inline constexpr int kPftDeleteButton = 132;
inline constexpr int kPftCopyButton = 133;
inline constexpr int kPftEditButton = 134;
inline constexpr int kPftNewButton = 136;
inline constexpr int kPftNameLabel = 162;
inline constexpr int kPftScriptLabel = 164;
inline constexpr int kPftNameHeader = 330;
inline constexpr int kPftBackupFailed = 281;
inline constexpr int kPftRestoreFailed = 282;
inline constexpr int kPftNameEmpty = 283;
inline constexpr int kPftWriteRefused = 284;
inline constexpr int kPftNotFound = 285;

// The main frame and Z39.50.
inline constexpr int kReady = 457;
inline constexpr int kZ3950Busy = 469;
inline constexpr int kZ3950MaintenanceAsk = 478;
inline constexpr int kZ3950MaintenanceOpen = 479;

}  // namespace msg
