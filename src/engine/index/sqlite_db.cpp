/*
 * Turns SQLite result codes into engine statuses and keeps connections, statements and
 * transactions tied to scope. A Connection hands out statements from its cache, and the
 * StatementUse around each one resets it afterwards, so rows must be read before that wrapper
 * goes. Open returns the raw SQLite code, while preparing, stepping and Exec throw IndexError.
 */
#include "engine/index/sqlite_db.h"

namespace tyxo::ix {

// The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517 or 0x205,
// masks to 5, SQLITE_BUSY, and so gives kBusy.
int StatusOfSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kBusy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return kCorrupt;
    case SQLITE_CANTOPEN:
      return kCannotOpen;
    default:
      return kIoError;
  }
}

void ThrowSqlite(sqlite3* db, int rc, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (StatusOfSqlite(rc) == kBusy) message += " (still busy after waiting)";
  throw IndexError(StatusOfSqlite(rc), message);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt_, nullptr);
  if (rc != SQLITE_OK) ThrowSqlite(db, rc, "preparing a statement of the inverted file");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob is bound as such (never as NULL).
  static const char kEmpty = 0;
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's bytes must stay
  // alive and unchanged until the statement is reset.
  sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(), SQLITE_STATIC);
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  ThrowSqlite(db_, rc, "the inverted file");
}

// The view points into SQLite's memory and ends with the next Step or Reset. NULL and a
// zero-length blob both come back empty; IsNull tells them apart.
std::string_view Statement::Blob(int column) const {
  const void* p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Connection::Open(const std::string& path, int flags) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which has to be closed as well.
    sqlite3_close_v2(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  return SQLITE_OK;
}

void Connection::Close() {
  // The statements are finalized while their connection is still open.
  cache_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Connection::Exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) ThrowSqlite(db_, rc, "the inverted file");
}

StatementUse Connection::Prepare(const char* sql) {
  auto& slot = cache_[sql];
  if (!slot) slot = std::make_unique<Statement>(db_, sql);
  return StatementUse(*slot);
}

std::string Connection::ErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : std::string(); }

Transaction::Transaction(Connection& c, Kind kind) : c_(c) {
  // BEGIN IMMEDIATE takes the write lock here, so a busy file fails before any work is done.
  c_.Exec(kind == kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
  open_ = true;
}

Transaction::~Transaction() {
  if (open_) sqlite3_exec(c_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  c_.Exec("COMMIT");
  // Reached only when COMMIT succeeded; if Exec throws, the destructor still rolls back.
  open_ = false;
}

}  // namespace tyxo::ix
