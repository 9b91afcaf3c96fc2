#include "editor/drop_database.h"

#include "app/documents.h"
#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/drop_database_dlg.h"
#include "editor/quorvel_view.h"
#include "editor/view_hooks.h"
#include "engine/tyxo.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/prompts.h"

namespace {

// Whether records of the database are locked, or its exclusive lock is held, by anyone.
bool InUse(const std::string& masterPath) {
  const int space = TyxoNewSpace(TyxoNewApplication());
  TyxoControl control;
  const bool readable = TyxoSetMasterFile(space, masterPath) >= 0 && TyxoReadControl(space, control) >= 0;
  TyxoSetMasterFile(space, "");
  TyxoDeleteSpace(space);
  return readable && (control.recordLocks > 0 || control.exclusiveLock > 0);
}

// An existing backup goes to the first free name .bkp.1, .bkp.2, ... (movedTo; "" when there was
// none); false when it could not be moved.
bool MoveOldBackup(const std::string& backup, std::string& movedTo) {
  movedTo.clear();
  if (!platform::FileExists(backup) && !platform::FolderExists(backup)) return true;
  for (int n = 1;; ++n) {
    const std::string candidate = backup + "." + std::to_string(n);
    if (platform::FileExists(candidate) || platform::FolderExists(candidate)) continue;
    if (!platform::RenameFile(backup, candidate)) return false;
    movedTo = candidate;
    return true;
  }
}

std::string WithoutExtension(const std::string& path) { return path.size() > 4 ? path.substr(0, path.size() - 4) : path; }

}  // namespace

DropOutcome DropDatabaseFiles(const std::string& masterPath) {
  DropOutcome outcome;
  outcome.backupPath = WithoutExtension(masterPath) + ".bkp";
  // The files are worked on under the names they have on disk, so that the backup and the new
  // database keep the case of the master file's name.
  const std::string master = platform::ResolvePath(masterPath).value_or(masterPath);
  const std::string base = WithoutExtension(master);
  const std::string backup = base + ".bkp";
  if (InUse(master)) {
    outcome.result = DropResult::InUse;
    return outcome;
  }
  if (!MoveOldBackup(backup, outcome.movedTo) || !platform::CopyFileOverwrite(master, backup)) {
    outcome.result = DropResult::BackupFailed;
    return outcome;
  }
  if (!platform::DeleteFile(master)) {
    outcome.result = DropResult::DeleteFailed;
    return outcome;
  }
  CTyxoDatabase db;
  const bool created = db.Create(base, true) >= 0 && db.Open(base) >= 0 && db.GetLastMfnChecked() == 0;
  db.Close();
  if (!created) outcome.result = DropResult::CreateFailed;
  return outcome;
}

std::string DropFailureText(const DropOutcome& outcome, const std::string& masterPath) {
  switch (outcome.result) {
    case DropResult::Dropped: return {};
    case DropResult::InUse:
      return "Records of the database " + masterPath +
             " are locked by another window or workstation. Nothing has been deleted; try again when it is no longer in use.";
    case DropResult::BackupFailed: return Msg(msg::kDropBackupFailed);
    case DropResult::DeleteFailed:
      return "The backup copy " + outcome.backupPath + " was made, but the database " + masterPath +
             " could not be deleted. Nothing has been created again.";
    case DropResult::CreateFailed:
      return "The database " + masterPath + " was deleted but could not be created again. Its records are in the backup copy " +
             outcome.backupPath + ".";
  }
  return {};
}

void RunDropDatabase(CQuorvelView& view) {
  if (!view.Session().IsOpen()) return;
  {
    CDropDatabaseDlg dialog(&view);
    dialog.SetView(view);
    if (platform::GetPrompts().RunDialog(dialog) != platform::IDOK) return;
  }
  if (platform::ShowMessage(Msg(msg::kDropConfirm), platform::MB_YESNO | platform::MB_ICONSTOP) != platform::IDYES) return;
  const std::string path = view.Session().CatalogPath();
  CDocument* document = view.Document();
  CDocTemplate* owner = document ? document->Template() : nullptr;
  // Closing the document offers to save the record; from here on the view is gone.
  if (!owner || !owner->CloseDocument(document)) return;
  const DropOutcome outcome = DropDatabaseFiles(path);
  if (outcome.result != DropResult::Dropped)
    platform::ShowMessage(DropFailureText(outcome, path), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void InstallDropDatabase(RecordViewHooks& hooks) {
  hooks.dropDatabase = [](CRecordSession&, QWidget* parent) {
    if (auto* view = qobject_cast<CQuorvelView*>(parent)) RunDropDatabase(*view);
  };
}
