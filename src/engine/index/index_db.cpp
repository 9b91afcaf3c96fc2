#include "engine/index/index_db.h"

#include <sys/stat.h>

#include "engine/index/filesystem_kind.h"
#include "engine/index/wal_checkpointer.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tyxo::ix {
namespace {

constexpr const char* kFormatName = "tyxo inverted file";
constexpr const char* kTermKeyedVersion = "1";
constexpr const char* kNumberedVersion = "2";
constexpr int kBusyTimeoutMs = 5000;

const char* const kSchema =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;"
    "CREATE TABLE terms(term BLOB PRIMARY KEY, id INTEGER, data BLOB) WITHOUT ROWID;"
    "CREATE TABLE postings(id INTEGER NOT NULL, first INTEGER NOT NULL, count INTEGER NOT NULL,"
    " data BLOB NOT NULL, PRIMARY KEY(id, first)) WITHOUT ROWID;"
    "CREATE TABLE records(mfn INTEGER PRIMARY KEY, hash INTEGER NOT NULL, terms BLOB NOT NULL);";

bool Exists(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0;
}

}  // namespace

void IndexDb::Configure() {
  sqlite3_busy_timeout(sql_.Handle(), kBusyTimeoutMs);
  bool network = OnNetworkFilesystem(hostPath_);
  // Switching the journal needs the file to itself for a moment (and write access); when that
  // fails, the file keeps the journal it has.
  try {
    sql_.Exec(network ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL");
  } catch (const IndexError&) {
  }
  {
    auto s = sql_.Prepare("PRAGMA journal_mode");
    wal_ = s->Step() && s->Blob(0) == "wal";
  }
  sql_.Exec(wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  SetCacheKiB(kDefaultCacheKiB);
  // A WAL is never cut short by a writer: on the commit after the WAL starts afresh, cutting a
  // long one whose pages were still being written back took tens of milliseconds. It is reused
  // from its start, cut by a full reindex, and removed when the last connection closes. The
  // limit keeps the rollback journal's size.
  sql_.Exec(wal_ ? "PRAGMA journal_size_limit=-1" : "PRAGMA journal_size_limit=67108864");
  if (wal_) UseBackgroundCheckpoints(sql_.Handle(), &hostPath_);
}

void IndexDb::SetCacheKiB(int kib) {
  // A negative cache_size is in KiB; a positive one would count pages.
  std::string sql = "PRAGMA cache_size=-" + std::to_string(kib);
  sql_.Exec(sql.c_str());
}

bool IndexDb::ReadLayout() {
  {
    auto s = sql_.Prepare("SELECT count(*) FROM sqlite_schema WHERE name='meta'");
    if (!s->Step() || s->Int(0) == 0) return false;
  }
  auto name = Meta("format");
  auto version = Meta("version");
  if (!name || *name != kFormatName || !version) return false;
  if (*version == kTermKeyedVersion) {
    layout_ = Layout::kTermKeyed;
    return true;
  }
  if (*version == kNumberedVersion) {
    layout_ = Layout::kNumbered;
    return true;
  }
  return false;
}

void IndexDb::CheckLayout() {
  std::int64_t version;
  {
    auto s = sql_.Prepare("PRAGMA schema_version");
    version = s->Step() ? s->Int(0) : -1;
  }
  if (version == schemaVersion_) return;
  if (!ReadLayout()) throw IndexError(kCorrupt, hostPath_ + " is no longer an inverted file");
  schemaVersion_ = version;
}

void IndexDb::ResetSchema() {
  sql_.Exec("DROP TABLE IF EXISTS meta; DROP TABLE IF EXISTS terms; DROP TABLE IF EXISTS postings;"
            " DROP TABLE IF EXISTS records;");
  sql_.Exec(kSchema);
  SetMeta("format", kFormatName);
  SetMeta("version", kNumberedVersion);
  layout_ = Layout::kNumbered;
  schemaVersion_ = -1;
}

int IndexDb::Open(const std::string& path, std::string& error) {
  Close();
  auto host = platform::ResolvePath(path);
  if (!host) {
    error = "the inverted file " + path + " is on a drive that is not mapped";
    return kCannotOpen;
  }
  hostPath_ = *host;
  if (!Exists(hostPath_)) return kAbsent;
  int rc = sql_.Open(hostPath_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) {
    if (!Exists(hostPath_)) return kAbsent;
    error = "the inverted file " + hostPath_ + " cannot be opened: " + sqlite3_errstr(rc);
    return StatusOfSqlite(rc);
  }
  try {
    sqlite3_busy_timeout(sql_.Handle(), kBusyTimeoutMs);
    if (!ReadLayout()) {
      Close();
      error = hostPath_ + " is not an inverted file (recreate it with a full reindex)";
      return kCorrupt;
    }
    Configure();
  } catch (const IndexError& e) {
    Close();
    error = hostPath_ + ": " + e.what();
    return e.status;
  }
  return kOk;
}

int IndexDb::OpenForCreate(const std::string& path, std::string& error) {
  Close();
  hostPath_ = platform::HostPathForCreate(path);
  if (hostPath_.empty()) {
    error = "the inverted file " + path + " is on a drive that is not mapped";
    return kCannotOpen;
  }
  int rc = sql_.Open(hostPath_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) {
    error = "the inverted file " + hostPath_ + " cannot be created: " + sqlite3_errstr(rc);
    return StatusOfSqlite(rc);
  }
  sqlite3_busy_timeout(sql_.Handle(), kBusyTimeoutMs);
  return kOk;
}

void IndexDb::MakeSchema(bool forRebuild) {
  Transaction t(sql_, Transaction::kWrite);
  if (ReadLayout() && layout_ == Layout::kNumbered) {
    sql_.Exec("DELETE FROM terms; DELETE FROM postings; DELETE FROM records;"
              " DELETE FROM meta WHERE key NOT IN ('format','version')");
  } else {
    ResetSchema();
  }
  if (forRebuild) SetMeta(kIncompleteKey, "1");
  t.Commit();
}

int IndexDb::Create(const std::string& path, std::string& error, bool forRebuild) {
  if (int rc = OpenForCreate(path, error); rc != kOk) return rc;
  try {
    // A new file gets larger pages (posting blocks are a few KiB); an existing one keeps its own.
    sql_.Exec("PRAGMA page_size=8192");
    Configure();
    MakeSchema(forRebuild);
  } catch (const IndexError& e) {
    Close();
    error = hostPath_ + ": " + e.what();
    return e.status;
  }
  return kOk;
}

int IndexDb::Reset(const std::string& path, std::string& error) {
  if (int rc = OpenForCreate(path, error); rc != kOk) return rc;
  try {
    // SQLite's way to empty a file whatever its state: a VACUUM in reset mode writes a new,
    // empty database over it under the usual locks.
    sqlite3_db_config(sql_.Handle(), SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    try {
      sql_.Exec("VACUUM");
    } catch (const IndexError&) {
      sqlite3_db_config(sql_.Handle(), SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
      throw;
    }
    sqlite3_db_config(sql_.Handle(), SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    Configure();
    MakeSchema(true);
  } catch (const IndexError& e) {
    Close();
    error = hostPath_ + " cannot be rebuilt: " + e.what();
    return e.status;
  }
  return kOk;
}

bool IndexDb::Incomplete() { return Meta(kIncompleteKey).has_value(); }

void IndexDb::Close() {
  sql_.Close();
  schemaVersion_ = -1;
  wal_ = false;
}

std::optional<std::string> IndexDb::Meta(const char* key) {
  auto s = sql_.Prepare("SELECT value FROM meta WHERE key=?1");
  s->BindText(1, key);
  if (!s->Step()) return std::nullopt;
  // No value means that the key is missing; a stored empty value comes back as an empty string.
  return std::string(s->Blob(0));
}

void IndexDb::SetMeta(const char* key, const std::string& value) {
  auto s = sql_.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
  s->BindText(1, key).BindBlob(2, value);
  s->Run();
}

}  // namespace tyxo::ix
