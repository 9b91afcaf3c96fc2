/*
 * Keeps formats_ in step with the print-format records. A change makes its record the current one,
 * edits the fields and writes, and touches formats_ only when the write status is not negative, so
 * a refused write leaves the list alone. FindRecord and the field calls share the database
 * object's current record, so no other read may come between finding a record and writing it.
 */
#include "defs/pft_store.h"

#include <algorithm>

#include "db/pft21_record.h"
#include "engine/status.h"

int CPftStore::Open() { return db_.Open(path_); }

void CPftStore::Close() { db_.Close(); }

std::string CPftStore::FirstOccurrence(int tag) {
  if (db_.GetOccurrenceCount(tag) < 1) return {};
  // The record's length bounds every field, so a long script is read whole.
  const int size = std::max(db_.GetRecordLength(), 0) + 1;
  std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
  const int n = db_.GetField(tag, 0, 1, buffer.data(), size);
  return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(std::min(n, size))) : std::string();
}

void CPftStore::Load() {
  formats_.clear();
  const int last = db_.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    if (db_.Read(mfn, false) != 0) continue;
    std::string name = FirstOccurrence(pft21::kName);
    if (name.empty()) continue;
    formats_.push_back({std::move(name), FirstOccurrence(pft21::kScript)});
  }
}

// The pointer leads into formats_, so it must not be kept across a Load, Add or Remove.
const NameScriptPair* CPftStore::Find(const std::string& name) const {
  auto it = std::find_if(formats_.begin(), formats_.end(), [&](const NameScriptPair& p) { return p.name == name; });
  return it == formats_.end() ? nullptr : &*it;
}

int CPftStore::FindRecord(const std::string& name, Match match) {
  const int last = db_.GetLastMfn();
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int status = db_.Read(mfn, false);
    // A record locked elsewhere is still read; after other failures the slot holds what it held.
    const bool usable = match == Match::kReadable ? status == 0 : status == 0 || status == tyxo::kLocked;
    if (usable && FirstOccurrence(pft21::kName) == name) return mfn;
  }
  return 0;
}

CPftStore::Outcome CPftStore::Add(const std::string& name, const std::string& script) {
  Open();
  db_.ResetRecord(0);
  db_.ReplaceOccurrence(pft21::kName, 1, name);
  db_.ReplaceOccurrence(pft21::kScript, 1, script);
  const int status = db_.Write(true);
  if (status < 0) return {Outcome::kRefused, status};
  formats_.push_back({name, script});
  return {};
}

CPftStore::Outcome CPftStore::ReplaceScript(const std::string& name, const std::string& script) {
  if (FindRecord(name, Match::kNotDeleted) == 0) return {Outcome::kNotFound, 0};
  db_.ReplaceOccurrence(pft21::kScript, 1, script);
  const int status = db_.Write(true);
  if (status < 0) return {Outcome::kRefused, status};
  for (NameScriptPair& p : formats_)
    if (p.name == name) {
      p.script = script;
      break;
    }
  return {};
}

CPftStore::Outcome CPftStore::Remove(const std::string& name) {
  // A locked record does not match here and is reported as not found, whereas ReplaceScript
  // accepts it and leaves the answer to the write.
  if (FindRecord(name, Match::kReadable) == 0) return {Outcome::kNotFound, 0};
  db_.MarkDeleted();
  const int status = db_.Write(false);
  if (status < 0) return {Outcome::kRefused, status};
  auto it = std::find_if(formats_.begin(), formats_.end(), [&](const NameScriptPair& p) { return p.name == name; });
  if (it != formats_.end()) formats_.erase(it);
  return {};
}
