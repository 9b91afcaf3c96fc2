#pragma once
// Drop Database (command 32821, Tools menu): the catalogue of a record view emptied on disk.
//
// RunDropDatabase shows CDropDatabaseDlg; once it has ended with OK and the cataloguer confirmed
// again, the catalogue's master file path is copied from the view and the view's document is
// closed (which may offer to save the record and may refuse: then nothing happens). From there
// on only the copied path is used: DropDatabaseFiles keeps a backup copy of the master file as
// <database>.bkp beside it (an older .bkp is first renamed to the next free .bkp.1, .bkp.2, ...,
// so no backup of an earlier drop is lost), deletes the master file and creates the database
// again, empty, with an empty inverted file. A database with records locked by others, or held
// under its exclusive lock, is left alone. Each step is checked and the cataloguer is told which
// one failed.
#include <string>

class CQuorvelView;
struct RecordViewHooks;

enum class DropResult { Dropped, InUse, BackupFailed, DeleteFailed, CreateFailed };

struct DropOutcome {
  DropResult result = DropResult::Dropped;
  std::string backupPath;  // <database>.bkp
  std::string movedTo;     // where an older backup went; "" when there was none
};

// The drop of the closed database whose master file is masterPath (Windows form, ".mst").
DropOutcome DropDatabaseFiles(const std::string& masterPath);
// The text telling the cataloguer about a failed drop; "" for Dropped.
std::string DropFailureText(const DropOutcome& outcome, const std::string& masterPath);

// The whole command on a record view (the view is not used once its document has closed).
void RunDropDatabase(CQuorvelView& view);
// Fills the record view's dropDatabase hook.
void InstallDropDatabase(RecordViewHooks& hooks);
