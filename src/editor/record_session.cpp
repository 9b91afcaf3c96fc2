// The record session's opening and closing, its change log and the edits of the working record.
#include "db/message_entries.h"
#include "editor/record_session.h"

#include "db/definition_loaders.h"
#include "db/message_table.h"
#include "editor/view_hooks.h"
#include "editor/worksheet_list.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

constexpr const char* kNoDefinitionEditor =
    "The field definition editor is not available in this version of Quorvel, so the field "
    "definition table of this database cannot be built here. The window stays empty.";

}  // namespace

SessionSettings SessionSettings::FromProfile(const DatabaseProfile& p) {
  SessionSettings s;
  s.name = p.name;
  s.folder = p.folder;
  s.ldrBase = p.LDR;
  s.manualBase = p.MANUAL;
  s.worksheetName = p.WKST;
  s.dotsPath = p.DOTS;
  s.linked = p.linked;
  s.formatsOffered = p.FORMATS;
  s.procRules = p.PROCFX == "1";
  s.autonumberFile = p.AUTONUMBER;
  s.autonumberPrefix = p.AUTOPREFIX;
  s.leaderDefaults = {p.LEADER5, p.LEADER6, p.LEADER7, p.LEADER17, p.LEADER18};
  return s;
}

CRecordSession::CRecordSession(QObject* parent) : QObject(parent) {}

CRecordSession::~CRecordSession() = default;

void CRecordSession::ResetState() {
  deleted_ = false;
  unreadable_ = false;
  changeLog_.Clear();
  changeLogged_ = false;
  defaultTabs_ = true;
  model_ = false;
  newRecord_ = false;
  modified_ = false;
  savePrepared_ = false;
  showEmptyRows_ = true;
  currentMfn_ = 1;
  currentTab_ = 0;
  roles_ = GridRowRoles{};
  BuildTabGroups();
}

CRecordSession::OpenResult CRecordSession::Open(const DatabaseProfile& profile) {
  settings_ = SessionSettings::FromProfile(profile);
  ResetState();
  worksheetIndex_ = 0;
  if (settings_.name.empty()) {
    WriteOpenedLine();
    return OpenResult::NoDatabase;
  }
  const std::string& folder = settings_.folder;
  catalogPath_ = folder + settings_.name + ".mst";
  fdtPath_ = folder + "quorvel\\fdt21.mst";
  fmtPath_ = folder + "quorvel\\fmt21.mst";
  pftPath_ = folder + "quorvel\\pft21.mst";
  if (!platform::FileExists(fdtPath_) && !PrepareDefinitionDatabases()) return OpenResult::NotOpened;
  const int opened = db_.OpenReportingDamage(catalogPath_);
  if (opened == CTyxoDatabase::kDamaged) {
    // Reported with the engine's own text; nothing of it is shown.
    settings_.name.clear();
    return OpenResult::NotOpened;
  }

  // The stored formats are listed before the first worksheet is applied, so that a WKST=
  // worksheet whose procedures name a stored format finds it.
  ReloadStoredFormats();
  if (opened == 1) {
    dictionary_.LoadFdt(fdtPath_);
    // A record read as deleted, or locked by another holder, is shown read-only; an empty
    // database (-1) is not.
    ReadCurrentLocked(currentMfn_);
    recordCount_ = db_.GetLastMfn();
    FillWorksheetNames();
    // WKST= stands for the cataloguer's first choice in the worksheet list.
    worksheetIndex_ = worksheet_list::WkstPosition(worksheetItems_, settings_.worksheetName);
    ShowCurrentRecord();
  }
  WriteOpenedLine();
  return OpenResult::Opened;
}

bool CRecordSession::PrepareDefinitionDatabases() {
  db_.Open(catalogPath_);  // still empty: the object gets an engine space, no file opens
  if (platform::ShowMessage(Msg(msg::kAskBuildDefinitions), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
    settings_.name.clear();
    return false;
  }
  definitionsBuilt_ = false;
  if (!platform::FolderExists(settings_.folder + "quorvel")) platform::CreateFolder(settings_.folder + "quorvel");
  int answer = platform::IDCANCEL;
  if (ViewHooks().editFieldDefinitions) {
    answer = ViewHooks().editFieldDefinitions(*this, dialogParent_);
  } else {
    platform::ShowMessage(kNoDefinitionEditor, platform::MB_OK | platform::MB_ICONINFORMATION);
  }
  definitionsBuilt_ = true;
  if (answer != platform::IDOK) {
    modified_ = false;
    CloseDatabase();
    return false;
  }
  if (!platform::FileExists(fmtPath_)) db_.Create(fmtPath_, false);
  if (!platform::FileExists(pftPath_)) {
    db_.Create(pftPath_, false);
    db_.Close();
    platform::WriteFileReplace(pftPath_.substr(0, pftPath_.size() - 3) + "fst", pft21::kFstText);
  }
  return true;
}

void CRecordSession::WriteOpenedLine() {
  // A log that cannot be opened only loses this line; the opening goes on.
  change_log::WriteNow(Config().changeLogFile, settings_.name, "Opened", currentMfn_);
}

bool CRecordSession::CloseDatabase() {
  changeLogged_ = false;
  if (!AskToSave()) return false;
  DbProfile().name.clear();
  settings_.name.clear();
  dictionary_.Clear();
  db_.Close();
  rows_.clear();
  worksheetItems_.clear();
  ResetState();
  emit StateChanged();
  return true;
}

void CRecordSession::ReloadDictionary() { dictionary_.LoadFdt(fdtPath_); }

void CRecordSession::ReloadStoredFormats() {
  storedFormats_.clear();
  ListStoredFormats(storedFormats_, pftPath_);
}

// ---- change log and edits ----

void CRecordSession::QueueChangeLogEntry(const std::string& action) {
  changeLog_.Queue(settings_.name, action, currentMfn_);
}

void CRecordSession::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit StateChanged();
}

void CRecordSession::MarkModified() { SetModified(true); }

void CRecordSession::ReplaceField(int tag, int occ, const std::string& text) {
  db_.ReplaceOccurrence(tag, occ, text);
  MarkModified();
}

void CRecordSession::InsertFieldOccurrence(int tag, const std::string& text, int occ) {
  db_.InsertOccurrence(tag, text, occ);
  MarkModified();
}

void CRecordSession::DeleteFieldOccurrence(int tag, int occ) {
  db_.DeleteField(tag, occ);
  MarkModified();
}

void CRecordSession::SortFields() { db_.SortFields(); }

std::string CRecordSession::MfnText() const { return newRecord_ ? "???" : std::to_string(currentMfn_); }
