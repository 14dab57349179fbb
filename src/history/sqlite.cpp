/*
 * Turns SQLite's result codes into Failure exceptions and ties its handles to the lifetime of C++
 * objects. A Stmt is prepared against a Db, bound from parameter 1, stepped row by row, read by
 * column from 0, and reset before it is bound again. Stmt and Transaction hold a reference to
 * their Db, so the Db must outlive them. The connection remembers only its latest error, so code
 * and message are taken before another call is made on it.
 */
#include "history/sqlite.h"

namespace corvane::history::sql {

Db::Db(const std::string& path, int flags) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
    // SQLite usually hands back a handle even when opening fails, and no destructor runs for a
    // constructor that throws, so the handle is closed here, once its message is copied.
    sqlite3_close(db_);
    db_ = nullptr;
    throw Failure(code, message);
  }
}

Db::~Db() { sqlite3_close(db_); }

void Db::check(int code) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  throw Failure(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void Db::exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

int64_t Db::number(const char* sql) {
  Stmt s(*this, sql);
  return s.step() ? s.number(0) : 0;
}

Stmt::Stmt(Db& db, const char* sql) : db_(db) { db_.check(sqlite3_prepare_v2(db.get(), sql, -1, &s_, nullptr)); }

Stmt::~Stmt() { sqlite3_finalize(s_); }

Stmt& Stmt::bind(int i, int64_t v) {
  db_.check(sqlite3_bind_int64(s_, i, v));
  return *this;
}

Stmt& Stmt::bind(int i, std::string_view text) {
  db_.check(sqlite3_bind_text64(s_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Stmt& Stmt::bindBlob(int i, std::string_view bytes) {
  // A zero-length blob is still a blob, not NULL: SQLite takes a null pointer for NULL.
  static const char kNone = 0;
  db_.check(sqlite3_bind_blob64(s_, i, bytes.empty() ? &kNone : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

Stmt& Stmt::bindDouble(int i, double v) {
  db_.check(sqlite3_bind_double(s_, i, v));
  return *this;
}

Stmt& Stmt::bindNull(int i) {
  db_.check(sqlite3_bind_null(s_, i));
  return *this;
}

bool Stmt::step() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const int code = sqlite3_extended_errcode(db_.get());
  const std::string message = sqlite3_errmsg(db_.get());
  // Leaves the statement ready to be bound again if the caller catches the Failure.
  sqlite3_reset(s_);
  throw Failure(code, message);
}

void Stmt::reset() {
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
}

std::string Stmt::text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
  return p == nullptr ? std::string() : std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col)));
}

// The view points into SQLite's own memory and ends with the next step, reset or destruction of
// the statement; text() returns a copy instead.
std::string_view Stmt::blob(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
  return p == nullptr ? std::string_view()
                      : std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s_, col)));
}

Transaction::Transaction(Db& db, Mode mode) : db_(db) {
  db_.exec(mode == Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  open_ = true;
}

Transaction::~Transaction() {
  // Goes round exec(), which could throw out of a destructor; the result is ignored.
  if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  // If COMMIT throws, open_ stays true and the destructor still rolls back.
  db_.exec("COMMIT");
  open_ = false;
}

}  // namespace corvane::history::sql
