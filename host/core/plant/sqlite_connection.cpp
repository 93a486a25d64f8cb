// The plant database in a SQLite file: created when missing, in WAL mode (readers
// never wait for the writer), foreign keys on, and a busy timeout so that two
// writers queue for the file's write lock instead of failing.
#include <sqlite3.h>

#include "host/core/plant/sql_connection.h"

namespace host::plant {

namespace {

// Ten seconds: a statement that finds the file's lock taken retries for up to this long before
// SQLite gives up with a busy result, which fail then throws as an SqlError.
constexpr int kBusyTimeoutMs = 10000;

// "$1" -> "?1": SQLite numbers its parameters with "?".
std::string sqliteParameters(const std::string& sql) {
  // Only the '$' is replaced and the digits stay, so "$12" becomes "?12" with the same length.
  // SQLite's ?NNN takes that number as the parameter index, so $1 binds params[0]. The loop stops
  // one before the end because a '$' is only rewritten when a digit follows it.
  std::string out = sql;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  }
  return out;
}

// Holds no copy of the row; each read goes through the statement handle, so a value is only good
// until the next step. That is why a row is valid only during the callback that receives it.
class SqliteRow final : public SqlRow {
 public:
  explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
  bool isNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  long long integer(int column) const override { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) const override {
    // The text is fetched before its byte count, so the count is that of the text form. A NULL
    // column gives an empty string, just as an empty text does, so callers that must tell the two
    // apart ask isNull.
    const auto* bytes = sqlite3_column_text(statement_, column);
    if (bytes == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  sqlite3_stmt* statement_;
};

// One sqlite3 handle per connection, opened with SQLITE_OPEN_NOMUTEX, so SQLite does not serialise
// calls on it and one connection must not be used by two threads at once.
class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) : path_(path) {
    const int opened =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
      // A failed open can still hand back a handle that carries the message. It is closed here
      // because a constructor that throws never runs the destructor.
      const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
      sqlite3_close(db_);
      db_ = nullptr;
      throw SqlError("cannot open the plant database " + path + ": " + why, false);
    }
    // With extended codes a refusal such as a UNIQUE violation reports extra bits above the low
    // byte; fail masks them off to find the primary code.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
      // A file that is no database shows here, at its first read.
      executeScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
    } catch (...) {
      sqlite3_close(db_);
      db_ = nullptr;
      throw;
    }
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  Engine engine() const override { return Engine::Sqlite; }

  long long execute(const std::string& sql, const SqlParams& params) override {
    // Statement finalizes in its destructor, so a throw from step still releases the handle. The
    // loop drains any rows before sqlite3_changes reads the count of rows changed.
    Statement statement(*this, sql, params);
    while (statement.step()) {
    }
    return sqlite3_changes(db_);
  }

  void query(const std::string& sql, const SqlParams& params,
             const std::function<void(const SqlRow&)>& onRow) override {
    Statement statement(*this, sql, params);
    // One row object serves every step because it reads through the handle. A throw from onRow
    // leaves the loop, and Statement's destructor finalizes the statement.
    const SqliteRow row(statement.handle);
    while (statement.step()) onRow(row);
  }

  void executeScript(const std::string& sql) override {
    char* message = nullptr;
    // sqlite3_exec runs the ;-separated statements in turn and stops at the first error. The
    // message it allocates is freed before fail throws, since fail does not return.
    const int result = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
      const std::string why = message ? message : sqlite3_errstr(result);
      sqlite3_free(message);
      fail(result, why);
    }
  }

  // BEGIN IMMEDIATE takes the write lock at once, so a second writer waits under the busy timeout
  // instead of failing later when a deferred transaction would upgrade.
  void beginWrite() override { executeScript("BEGIN IMMEDIATE"); }
  void beginRead() override { executeScript("BEGIN"); }
  void commit() override { executeScript("COMMIT"); }
  void rollback() override { executeScript("ROLLBACK"); }

 private:
  [[noreturn]] void fail(int result, const std::string& why) const {
    // The low byte is the primary code. For example SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 &
    // 0xff is 19, SQLITE_CONSTRAINT, so every kind of constraint refusal is flagged.
    const bool constraint = (result & 0xff) == SQLITE_CONSTRAINT;
    throw SqlError(path_ + ": " + why, constraint);
  }

  // A statement prepared for one execute or query call and finalized when the call ends, by return
  // or by throw.
  struct Statement {
    SqliteConnection& owner;
    sqlite3_stmt* handle = nullptr;

    Statement(SqliteConnection& connection, const std::string& sql, const SqlParams& params)
        : owner(connection) {
      const std::string text = sqliteParameters(sql);
      const int prepared = sqlite3_prepare_v2(owner.db_, text.c_str(),
                                              static_cast<int>(text.size()), &handle, nullptr);
      if (prepared != SQLITE_OK) owner.fail(prepared, sqlite3_errmsg(owner.db_));
      for (size_t i = 0; i < params.size(); ++i) {
        // SQLite bind indexes start at 1, so params[i] fills ?(i+1).
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = params[i];
        int bound = SQLITE_OK;
        switch (value.kind) {
          case SqlValue::Kind::Null:
            bound = sqlite3_bind_null(handle, index);
            break;
          case SqlValue::Kind::Integer:
            bound = sqlite3_bind_int64(handle, index, value.integer);
            break;
          case SqlValue::Kind::Text:
            bound = sqlite3_bind_text(handle, index, value.text.data(),
                                      static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
            break;
        }
        if (bound != SQLITE_OK) owner.fail(bound, sqlite3_errmsg(owner.db_));
      }
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while there is a row.
    bool step() {
      // A busy result that outlasts the timeout lands in fail, like any other error. fail is
      // [[noreturn]], so no return is needed after it.
      const int result = sqlite3_step(handle);
      if (result == SQLITE_ROW) return true;
      if (result == SQLITE_DONE) return false;
      owner.fail(result, sqlite3_errmsg(owner.db_));
    }
  };

  // Used only to prefix error messages with the file they concern.
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace host::plant
