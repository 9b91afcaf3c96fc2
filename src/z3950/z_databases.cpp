/*
 * Opens, closes and creates the work databases of the retrieval, all in the work folder. Each is
 * created on first use and then opened, and an index is set up where a definition is given.
 * Success is reported as an empty string, failure as the path concerned.
 */
#include "z3950/z_databases.h"

#include "platform/files.h"

namespace {

// Creates the database when no file of that name exists, opens it master-only and, when fst is
// given, names its index definition and inverted file (both created when missing).
bool OpenOne(CRecordStore& store, const std::string& folder, const char* name, const char* fst) {
  // The parts are joined without a separator, so folder must end with one.
  const std::string path = folder + name + ".mst";
  if (!platform::FileExists(path) && store.Create(path, false) < 0) return false;
  if (store.OpenMaster(path) < 0) return false;
  return fst == nullptr || store.EnsureFst(folder + name, fst) >= 0;
}

}  // namespace

std::string OpenZDatabases(CRecordStore& records, CRecordStore& log, CRecordStore& requests) {
  std::string problem;
  const std::string folder = GetWorkFolder(&problem);
  if (!problem.empty()) return folder;
  struct Step {
    CRecordStore& store;
    const char* name;
    const char* fst;
  } steps[] = {{records, ZDatabaseFiles::kRecords, ZDatabaseFiles::kRecordsFst},
               {log, ZDatabaseFiles::kLog, ZDatabaseFiles::kLogFst},
               {requests, ZDatabaseFiles::kRequests, nullptr}};
  // Stops at the first database that fails and returns its path; those opened before it stay open
  // until CloseZDatabases.
  for (const Step& step : steps)
    if (!OpenOne(step.store, folder, step.name, step.fst)) return folder + step.name + ".mst";
  return "";
}

void CloseZDatabases(CRecordStore& records, CRecordStore& log, CRecordStore& requests) {
  records.Close();
  log.Close();
  requests.Close();
}

std::string CreateZScratch(CRecordStore& scratch) {
  std::string problem;
  const std::string folder = GetWorkFolder(&problem);
  const std::string path = folder + ZDatabaseFiles::kScratch + ".mst";
  if (!problem.empty()) return folder;
  // A new scratch file counts as usable once its last record number can be read.
  if (scratch.Create(path, false) < 0 || scratch.GetLastMfnChecked() < 0) return path;
  return "";
}
