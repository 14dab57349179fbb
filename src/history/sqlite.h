// A thin wrapper of SQLite's C API for the history: a connection and its prepared statements,
// closed with their owners, and failures as one exception carrying SQLite's result code.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::history::sql {

// A call that did not succeed: SQLite's extended result code and its message.
class Failure : public std::runtime_error {
 public:
  Failure(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }
  int primary() const { return code_ & 0xff; }

 private:
  int code_;
};

class Db {
 public:
  // Opens `path` with SQLite's open flags; throws Failure when it cannot.
  Db(const std::string& path, int flags);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  // Runs statements that return no rows.
  void exec(const char* sql);
  // The first column of the first row of a statement, as a number (0 when there is no row).
  int64_t number(const char* sql);
  int64_t changes() const { return sqlite3_changes64(db_); }
  // Throws Failure for `code` unless it is SQLITE_OK.
  void check(int code) const;

 private:
  sqlite3* db_ = nullptr;
};

class Stmt {
 public:
  Stmt(Db& db, const char* sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt& bind(int i, int64_t v);
  Stmt& bind(int i, std::string_view text);
  Stmt& bindBlob(int i, std::string_view bytes);
  Stmt& bindNull(int i);
  Stmt& bindDouble(int i, double v);
  // The next row: false when there is none.
  bool step();
  // Runs a statement that returns no rows.
  void run() {
    step();
    reset();
  }
  void reset();
  int64_t number(int col) const { return sqlite3_column_int64(s_, col); }
  double real(int col) const { return sqlite3_column_double(s_, col); }
  bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string text(int col) const;
  std::string_view blob(int col) const;

 private:
  Db& db_;
  sqlite3_stmt* s_ = nullptr;
};

// Rolls the open transaction back when it goes without commit(). A Write transaction takes the
// write lock at once (BEGIN IMMEDIATE), so two writers wait for each other rather than fail
// half-way; a Read one sees the file as one writer left it, however many statements it runs.
class Transaction {
 public:
  enum Mode { Read, Write };
  explicit Transaction(Db& db, Mode mode = Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();
  bool open() const { return open_; }

 private:
  Db& db_;
  bool open_ = false;
};

}  // namespace corvane::history::sql
