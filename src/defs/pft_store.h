#pragma once
// CPftStore: the print-format manager's own database object on pft21.mst and the formats it
// lists. Formats are read without locks; each change is written at once with the engine's write,
// deletions are logical, so MFNs are never reused. Texts are Windows text (the database object
// converts them).
//
// Every change reports what happened: written, the format's record not found, or refused by the
// engine (with its status), so that the manager can tell the cataloguer instead of changing its
// list as if the write had happened.
#include <string>
#include <vector>

#include "db/database.h"

struct NameScriptPair {
  std::string name;    // field 300
  std::string script;  // field 301
};

class CPftStore {
 public:
  void SetPath(const std::string& mst) { path_ = mst; }
  const std::string& Path() const { return path_; }

  // Opens the database (1, or -1 when the master file cannot be opened); Close closes it.
  int Open();
  void Close();

  // Lists every record that reads without error (deleted and locked ones are left out) and has
  // a name, in MFN order.
  void Load();
  const std::vector<NameScriptPair>& Formats() const { return formats_; }
  // The first listed format with exactly this name, or nullptr.
  const NameScriptPair* Find(const std::string& name) const;

  struct Outcome {
    enum Kind { kWritten, kNotFound, kRefused } kind = kWritten;
    int status = 0;  // the engine's status of a refused step
    bool Written() const { return kind == kWritten; }
  };
  // Adds a new record under the next MFN and lists it.
  Outcome Add(const std::string& name, const std::string& script);
  // Replaces the script of the first record not read as deleted with this name.
  Outcome ReplaceScript(const std::string& name, const std::string& script);
  // Deletes the first record that reads without error with this name, and unlists it.
  Outcome Remove(const std::string& name);

 private:
  enum class Match { kNotDeleted, kReadable };
  // The MFN of the first record matching the name (now the current record), 0 when none.
  int FindRecord(const std::string& name, Match match);
  std::string FirstOccurrence(int tag);

  std::string path_;
  CTyxoDatabase db_;
  std::vector<NameScriptPair> formats_;
};
