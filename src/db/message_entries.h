#pragma once
// The entries of the message table (MessageTable, db/message_table.h) that the program shows,
// by name: Msg(msg::kMandatoryMissing) is the text of entry 81 in the current language. Every
// entry number the code uses is named here, once.
namespace msg {

// Buttons.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kNo = 3;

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
inline constexpr int kModelInUse = 211;
inline constexpr int kContentHeader = 310;
inline constexpr int kNameHeader = 311;
inline constexpr int kTagHeader = 312;
inline constexpr int kNoWorksheet = 351;
inline constexpr int kIndicator1Caption = 521;
inline constexpr int kIndicator2Caption = 522;

// Field grid editing.
inline constexpr int kDelimiterWarning = 370;
inline constexpr int kDelimiterInFieldText = 371;
inline constexpr int kDelimiterInSubfieldText = 372;

// Formats.
inline constexpr int kFormatSyntaxError = 190;
inline constexpr int kFormatFileUnreadable = 192;
inline constexpr int kFormatUnknownName = 193;
inline constexpr int kFieldUpdateMalformed = 203;

// The search window and the index-term browser.
inline constexpr int kSearchTitle = 400;
inline constexpr int kSearchQueryLabel = 401;
inline constexpr int kSearchClear = 402;
inline constexpr int kSearchClose = 403;
inline constexpr int kSearchRun = 405;
inline constexpr int kSearchHistoryLabel = 406;
inline constexpr int kSearchTermsButton = 407;
inline constexpr int kSearchMfnHeading = 409;
inline constexpr int kSearchFieldHeading = 410;
inline constexpr int kSearchNoHits = 411;
inline constexpr int kSearchFieldLabel = 412;
inline constexpr int kSearchResultLabel = 413;
inline constexpr int kSearchFound = 414;
inline constexpr int kSearchRecords = 415;
inline constexpr int kTermIndexTitle = 416;

// The main frame and Z39.50.
inline constexpr int kReady = 457;
inline constexpr int kZ3950Busy = 469;
inline constexpr int kZ3950MaintenanceAsk = 478;
inline constexpr int kZ3950MaintenanceOpen = 479;

}  // namespace msg
