/*
 * Gives names to the integer indices by which the program asks for its interface texts. The
 * wording itself lives in the message database, so an edit here changes which text appears, not
 * what it says. A caller passes a constant to Msg, which looks it up in the process-wide table.
 * The constants are grouped by the screen or task that shows them, not by value, so neighbouring
 * numbers can sit in distant groups. No number appears twice, and the highest, 528, stays below
 * the table's 530 entries. Some constants name only the first entry of a run, whose other entries
 * have no name here.
 */
#pragma once
// The entries of the message table (MessageTable, db/message_table.h) that the program shows,
// by name: Msg(msg::kMandatoryMissing) is the text of entry 81 in the current language. Every
// entry number the code uses is named here, once.
namespace msg {

// Buttons.
inline constexpr int kOk = 1;
// Entries count from 0 while records and fields count from 1: entry 2 is field 2 % 10 + 1 = 3 of
// record 2 / 10 + 1 = 1. Field 1 of that record is entry 0, which has no name here.
inline constexpr int kCancel = 2;
inline constexpr int kNo = 3;
inline constexpr int kClose = 4;

// Code pages.
inline constexpr int kCodePageTable106Missing = 30;
inline constexpr int kCodePageTable107Missing = 31;
inline constexpr int kCodePageTableUnreadable = 32;

// Saving.
inline constexpr int kMandatoryMissing = 81;
// Entry 82 is field 3 of record 9, right after kMandatoryMissing in field 2 (81 / 10 + 1 = 9, 81 %
// 10 + 1 = 2). A changed number still compiles and merely brings up another text, or an empty one,
// so a constant and the message database have to change together.
inline constexpr int kMandatoryMissingEnd = 82;
// 135 falls between the shared editor buttons (131 to 134) and the print-format manager's 136. A
// gap inside one group is therefore no sign of a free number: search the whole list before adding
// an entry.
inline constexpr int kSaveCaption = 135;
inline constexpr int kSaveQuestion = 150;

// Definitions and databases.
inline constexpr int kDefinitionUnreadable = 100;
inline constexpr int kNoDatabaseFolder = 110;
inline constexpr int kAskBuildDefinitions = 111;
inline constexpr int kDatabaseFileMissing = 117;

// Navigation and the record view.
inline constexpr int kMfnBelowOne = 101;
// 101, 105 and 106 share record 11 with kDefinitionUnreadable (100) and kFmtNameRefused (103), so
// rewriting that one record touches the texts of three groups.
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
// The run 370 to 372 cannot grow upwards: 373 is kFdtRepeatNeedsRepeatable of the field definition
// editor, so a further delimiter text needs a number from elsewhere.
inline constexpr int kDelimiterInSubfieldText = 372;

// The code-list picker, the index-term lookup and the glyph actions of the field grid.
inline constexpr int kCodesChooseLabel = 163;
inline constexpr int kOnlyOneCode = 194;
inline constexpr int kFileNotOpened = 201;
inline constexpr int kNoManualPage = 230;
inline constexpr int kTableNotLinked = 240;
inline constexpr int kLookupKeyLabel = 250;
inline constexpr int kLookupSearchButton = 251;
inline constexpr int kLookupViewButton = 252;
inline constexpr int kCodeHeader = 320;
inline constexpr int kSortByCode = 321;
inline constexpr int kDescriptionHeader = 322;
inline constexpr int kFindCodeLabel = 323;
inline constexpr int kFindDescriptionLabel = 324;

// The fixed-length field editor.
inline constexpr int kFixedFieldCaption = 50;
inline constexpr int kCodeTableLabel = 220;
inline constexpr int kCodeTableNotLinked = 221;
inline constexpr int kMaterialType = 308;

// Formats.
inline constexpr int kFormatSyntaxError = 190;
inline constexpr int kFormatFileUnreadable = 192;
inline constexpr int kFormatUnknownName = 193;
inline constexpr int kFieldUpdateMalformed = 203;

// The buttons the definition editors share.
inline constexpr int kHelpButton = 131;
// Entries 131 to 134 are shared, so a new wording for one editor shows up in the others that use
// the same button.
inline constexpr int kDeleteButton = 132;
inline constexpr int kCopyButton = 133;
inline constexpr int kEditButton = 134;

// The print-format manager.
inline constexpr int kPftListCaption = 56;
inline constexpr int kPftEditCaption = 57;
inline constexpr int kPftNameExists = 121;
inline constexpr int kPftDeleteAsk = 124;
inline constexpr int kPftNewButton = 136;
inline constexpr int kPftNameLabel = 162;
inline constexpr int kPftScriptLabel = 164;
inline constexpr int kPftNameHeader = 330;
// The five texts 281 to 285 lie together in record 29, fields 2 to 6, away from the manager's
// other entries, which are spread between 56 and 330.
inline constexpr int kPftBackupFailed = 281;
inline constexpr int kPftRestoreFailed = 282;
inline constexpr int kPftNameEmpty = 283;
inline constexpr int kPftWriteRefused = 284;
inline constexpr int kPftNotFound = 285;

// The worksheet editor.
inline constexpr int kFmtLineTitle = 51;
inline constexpr int kFmtTitle = 54;
inline constexpr int kFmtTabsTitle = 59;
inline constexpr int kFmtCaretRefused = 66;
inline constexpr int kFmtUnreadable = 67;
inline constexpr int kFmtWriteRefused = 68;
inline constexpr int kFmtTabRangeTooHigh = 73;
inline constexpr int kFmtNameRefused = 103;
inline constexpr int kFmtDeleteAsk = 120;
inline constexpr int kFmtNoLines = 126;
inline constexpr int kFmtSaveButton = 140;
inline constexpr int kFmtDeleteButton = 141;
inline constexpr int kFmtNewButton = 142;
inline constexpr int kFmtNewNameLabel = 143;
inline constexpr int kFmtTabsButton = 144;
inline constexpr int kFmtHelpLabel = 151;
inline constexpr int kFmtMandatoryLabel = 152;
inline constexpr int kFmtLabelLabel = 153;
inline constexpr int kFmtDefaultLabel = 154;
inline constexpr int kFmtLineValidationLabel = 155;
inline constexpr int kFmtTabCaptionHeader = 156;
inline constexpr int kFmtTabRangesHeader = 157;
inline constexpr int kFmtStartProcLabel = 160;
inline constexpr int kFmtEndProcLabel = 161;
inline constexpr int kFmtValidationLabel = 166;
// 528 is field 9 of record 53, the last record. Only 529 is left above it; 530 would already be
// out of range, and MessageTable::Text answers that with an empty string, so the label would come
// out blank with no error.
inline constexpr int kFmtConditionLabel = 528;
// The field definition editor.
inline constexpr int kFdtLabelTag = 40;  // the labels of 001 ... 100: entries 40 to 49
// The ten names from 40 to 49 fill record 5 exactly, from field 1 to field 10. The run is closed
// at the top, because 50 is kFixedFieldCaption.
inline constexpr int kFdtLabelName = 41;
inline constexpr int kFdtLabelTypeCode = 42;
inline constexpr int kFdtLabelRepeatable = 43;
inline constexpr int kFdtLabelHasSubfields = 44;
inline constexpr int kFdtLabelIndicator1 = 45;
inline constexpr int kFdtLabelIndicator2 = 46;
inline constexpr int kFdtLabelFixedLength = 47;
inline constexpr int kFdtLabelManual = 48;
inline constexpr int kFdtLabelSubfields = 49;
inline constexpr int kFdtTitle = 53;
inline constexpr int kFdtDeleteAsk = 125;
inline constexpr int kFdtNewButton = 130;
inline constexpr int kFdtOpenButton = 138;
inline constexpr int kFdtHeading = 165;
inline constexpr int kFdtDuplicateTag = 200;
inline constexpr int kFdtRepeatableHeader = 313;
inline constexpr int kFdtCodesHeader = 314;
inline constexpr int kFdtTypeHeader = 315;
inline constexpr int kFdtMissingCode = 326;
inline constexpr int kFdtChangedAsk = 360;
inline constexpr int kFdtWorksheetsChanged = 361;
inline constexpr int kFdtTypeCodeFixedOnly = 362;
inline constexpr int kFdtLengthSum = 376;
inline constexpr int kFdtZeroLength = 377;
inline constexpr int kFdtNoCode = 378;
inline constexpr int kFdtUnexpectedCode = 379;
inline constexpr int kFdtTagTooHigh = 380;
inline constexpr int kFdtHasSubfieldsValue = 381;
// Holds only the second half of a message: the label's text comes first, so a translation has to
// read on from a label and not stand as a sentence of its own.
inline constexpr int kFdtBinaryValue = 382;  // follows a label
inline constexpr int kFdtTagValue = 383;
inline constexpr int kFdtNumberValue = 384;  // follows a label
inline constexpr int kFdtCodesCarried = 385;
inline constexpr int kFdtNameUsed = 388;
inline constexpr int kFdtNameEmpty = 389;
inline constexpr int kFdtLeaderAsk = 390;
inline constexpr int kFdtTypeCodeLength = 391;

// The value editors of the field definition editor, and the build of its table from a text file.
inline constexpr int kFdtIndicatorTitle = 70;
inline constexpr int kFdtIndicatorValueLabel = 71;
inline constexpr int kFdtIndicatorTextLabel = 72;
inline constexpr int kFdtOptionsLabel = 80;
// Only the first of these ten entries has a name; the others are 90 plus an offset of 1 to 9, all
// in record 10. An offset of 10 would give 100, which is kDefinitionUnreadable, so the bound
// matters.
inline constexpr int kFdtSubfieldLabelFirst = 90;  // the labels of c ... f: entries 90 to 99
inline constexpr int kFdtRepeatNeedsRepeatable = 373;
inline constexpr int kFdtDefaultTooLong = 375;
inline constexpr int kFdtCodeListNeeds = 387;
inline constexpr int kFdtCodeCharacter = 392;
inline constexpr int kFdtValueEmpty = 393;  // follows a label
inline constexpr int kFdtCodeUsed = 394;
inline constexpr int kFdtPositionLength = 395;
inline constexpr int kFdtKindValue = 396;  // follows a label
inline constexpr int kFdtLookupNeeds = 397;
inline constexpr int kFdtComputedTakesFormat = 398;
inline constexpr int kFdtTypedTakesNothing = 399;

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
inline constexpr int kZSearchingRequest = 454;  // + id + " server (" + j + ":" + n + ")"
// The id is appended to the text, so the wording must make sense with the id last; a language that
// needs it earlier in the sentence cannot be served by changing the entry alone.
inline constexpr int kZRequestDone = 455;       // + id
inline constexpr int kZRequestFailed = 456;     // + id
inline constexpr int kReady = 457;
inline constexpr int kZConnected = 458;
inline constexpr int kZSearchingFor = 459;
inline constexpr int kZRecordsFound = 460;      // + count
inline constexpr int kZRecordsStored = 461;     // + count
inline constexpr int kZRequestLocked = 465;
inline constexpr int kZNotDelivered = 468;
inline constexpr int kZUpdatingIndexes = 494;
// Numbered among the Z39.50 dialog entries (432 and 435 are its nearest named neighbours) although
// it belongs to this group.
inline constexpr int kZWorkDatabaseFailed = 434;  // + path
inline constexpr int kZ3950Busy = 469;
inline constexpr int kZ3950MaintenanceAsk = 478;
inline constexpr int kZ3950MaintenanceOpen = 479;

// The buttons and question the import and Z39.50 dialogs share.
inline constexpr int kInsertRecordButton = 421;
// 423 sits between the import's own 422 and 424, yet the Z39.50 dialogs use it too: the wording
// has to fit both places.
inline constexpr int kDeleteRecordButton = 423;
inline constexpr int kCloseButton = 426;
inline constexpr int kDeleteAllAsk = 482;

// The MARC import.
inline constexpr int kImportCaption = 417;
inline constexpr int kImportPathLabel = 418;
inline constexpr int kImportProcess = 419;
inline constexpr int kImportRecordsRead = 420;
inline constexpr int kImportInsertAll = 422;
inline constexpr int kImportDeleteAll = 424;
inline constexpr int kImportCharacterMap = 495;
inline constexpr int kImportAutonumber = 524;

// The Z39.50 dialogs: the queue, results and log; the search form; maintenance.
inline constexpr int kZSearchTitle = 427;
inline constexpr int kZServersLabel = 428;
inline constexpr int kZRequestsLabel = 429;
// Here the variable part comes first: with 12 hits the label reads "[12] " followed by this text.
inline constexpr int kZResultsLabel = 430;        // after "[" + hits + "] "
inline constexpr int kZSubmitButton = 431;
inline constexpr int kZCopyFailed = 432;
inline constexpr int kZCancelButton = 435;
// Eleven entries, 436 plus 0 to 10, that run across two records: 439 is field 10 of record 44 and
// 440 is field 1 of record 45. A twelfth access point would land on 447, kZLimitWord, and show
// that text as its label.
inline constexpr int kZFirstAccessPoint = 436;    // 436 to 446, one per access point
inline constexpr int kZLimitWord = 447;
inline constexpr int kZSelectAllButton = 448;
inline constexpr int kZTermsLabel = 449;
inline constexpr int kZLimitLabel = 450;
inline constexpr int kZNewSearchButton = 451;
inline constexpr int kZLogLabel = 452;
inline constexpr int kZStopButton = 453;
inline constexpr int kZRepeatButton = 462;
inline constexpr int kZNoServerChosen = 463;
inline constexpr int kZTermsMissing = 464;
inline constexpr int kZRequestNotQueued = 466;
inline constexpr int kZDatabasesBusy = 467;
inline constexpr int kZMaintenanceTitle = 470;
inline constexpr int kZDeleteRequestButton = 471;
inline constexpr int kZDeleteAllButton = 472;
inline constexpr int kZReindexButton = 473;
inline constexpr int kZUnlockButton = 474;
inline constexpr int kZRecordCount = 475;         // + " " + count
inline constexpr int kZUnlockFailed = 476;
inline constexpr int kZUnlocked = 477;
inline constexpr int kZReindexFailed = 480;
inline constexpr int kZReindexed = 481;
inline constexpr int kZRecordsDeleted = 483;      // + ":" + count, in the log
// Column n has entry 490 + n for n from 0 to 3, so the port is 493. A fifth column would pick up
// 494, kZUpdatingIndexes.
inline constexpr int kZServerColumn = 490;        // 490 to 493: name, database, host, port

// Record copy and the record clipboard.
inline constexpr int kCopyToNewRecord = 525;
inline constexpr int kCopyOverRecord = 526;
inline constexpr int kCopyCaption = 527;

// Drop database.
inline constexpr int kDropExplanation = 484;
inline constexpr int kDropCaption = 485;
inline constexpr int kDropButton = 486;
inline constexpr int kDropCancel = 487;
inline constexpr int kDropConfirm = 488;
inline constexpr int kDropBackupFailed = 489;

// The MARC export.
inline constexpr int kExportStart = 496;
inline constexpr int kExportExit = 497;
inline constexpr int kExportMfnGroup = 498;
inline constexpr int kExportDateGroup = 499;
inline constexpr int kExportMfnTo = 500;
inline constexpr int kExportMfnFrom = 501;
inline constexpr int kExportLeader19 = 502;
inline constexpr int kExportLeader09 = 503;
inline constexpr int kExportLeader08 = 504;
inline constexpr int kExportFromField = 505;
inline constexpr int kExportFromDate = 506;
inline constexpr int kExportProgress = 507;
inline constexpr int kExportChangedAfter = 508;     // date mode 0
// The two date-mode texts are adjacent in mode order: 508 + mode gives 508 for mode 0 and 509 for
// mode 1. Swapping their texts in the message database would show each mode under the opposite
// description.
inline constexpr int kExportNotChangedAfter = 509;  // date mode 1
inline constexpr int kExportLeader08First = 510;    // 510, 511
inline constexpr int kExportLeader09First = 512;    // 512, 513
// The three pairs 510/511, 512/513 and 514/515 follow one another without a gap. A third choice
// for one leader position would run into the next pair, or here into 516, kExportCompressing.
inline constexpr int kExportLeader19First = 514;    // 514, 515
inline constexpr int kExportCompressing = 516;
inline constexpr int kExportByDateTo = 517;         // + output name
inline constexpr int kExportAllTo = 518;            // + output name
inline constexpr int kExportBadRange = 519;
// The count stands in front, so the text is a continuation and not a full sentence.
inline constexpr int kExportRecordsExported = 520;  // after the count
inline constexpr int kExportAlaDiacritics = 523;

// Help and manual pages.
inline constexpr int kHelpPageMissing = 238;

}  // namespace msg
