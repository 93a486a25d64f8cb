// A connection to the plant's database engine: SQLite (a file) or PostgreSQL
// (a postgresql:// URL). Statements take numbered parameters ($1, $2, ...)
// and never text spliced into SQL; rows are handed out one at a time as the
// engine delivers them, so a query never holds its whole result in memory.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::plant {

// A parameter of a statement: NULL, a 64-bit integer or a text.
struct SqlValue {
  enum class Kind { Null, Integer, Text };
  Kind kind = Kind::Null;
  long long integer = 0;
  std::string text;

  SqlValue() = default;
  SqlValue(long long value) : kind(Kind::Integer), integer(value) {}
  SqlValue(int value) : kind(Kind::Integer), integer(value) {}
  SqlValue(std::string value) : kind(Kind::Text), text(std::move(value)) {}
  SqlValue(const char* value) : kind(Kind::Text), text(value) {}
};
using SqlParams = std::vector<SqlValue>;

// One row of a result, valid during the callback that receives it.
class SqlRow {
 public:
  virtual ~SqlRow() = default;
  virtual bool isNull(int column) const = 0;
  virtual long long integer(int column) const = 0;
  virtual std::string text(int column) const = 0;
};

// What the engine refused; `constraint` when a UNIQUE, CHECK or foreign-key
// constraint (or a trigger of the schema) refused the change.
class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& what, bool constraint)
      : std::runtime_error(what), constraint_(constraint) {}
  bool constraint() const { return constraint_; }

 private:
  bool constraint_;
};

enum class Engine { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Engine engine() const = 0;
  // Runs one statement; the number of rows it changed.
  virtual long long execute(const std::string& sql, const SqlParams& params = {}) = 0;
  // Runs one query and hands each row to `onRow` as it arrives. The
  // callback must not use the connection.
  virtual void query(const std::string& sql, const SqlParams& params,
                     const std::function<void(const SqlRow&)>& onRow) = 0;
  // Several statements without parameters (the schema's migrations).
  virtual void executeScript(const std::string& sql) = 0;
  // A transaction that will write: SQLite takes the write lock at once (so
  // two writers queue instead of failing on the upgrade), PostgreSQL begins.
  virtual void beginWrite() = 0;
  virtual void beginRead() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

// A file name opens (or creates) a SQLite database; a postgresql:// or
// postgres:// URL connects to PostgreSQL. std::runtime_error with one line
// when the database cannot be opened, or when the engines' library
// (ddhost_plant_db.so beside the program) cannot be loaded.
std::unique_ptr<SqlConnection> openSqlConnection(const std::string& where);
bool isPostgresUrl(const std::string& where);

// The engines themselves, in ddhost_plant_db.so (sql_engine_library.h):
// only that library calls them.
std::unique_ptr<SqlConnection> openSqlite(const std::string& path);
std::unique_ptr<SqlConnection> openPostgres(const std::string& url);

// A transaction rolled back unless committed.
class SqlTransaction {
 public:
  enum Mode { Read, Write };
  SqlTransaction(SqlConnection& connection, Mode mode) : connection_(connection) {
    mode == Write ? connection_.beginWrite() : connection_.beginRead();
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  ~SqlTransaction() {
    if (open_) {
      try {
        connection_.rollback();
      } catch (...) {  // the connection is gone; the engine drops the transaction
      }
    }
  }
  void commit() {
    open_ = false;
    connection_.commit();
  }

 private:
  SqlConnection& connection_;
  bool open_ = true;
};

}  // namespace host::plant
