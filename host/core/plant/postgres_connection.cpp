// The plant database on a PostgreSQL server through libpq. Parameters go
// apart from the statement text (PQsendQueryParams); results come in
// single-row mode, one row at a time, never the whole result at once.
#include <libpq-fe.h>

#include <exception>
#include <memory>

#include "host/core/plant/sql_connection.h"

namespace host::plant {

namespace {

// The type OIDs of the parameters: int8 and text; NULL lets the server infer.
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The first line of a text: libpq's messages end in newlines and may carry
// detail lines.
std::string firstLine(const std::string& text) {
  const auto end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

class PostgresRow final : public SqlRow {
 public:
  explicit PostgresRow(const PGresult* result) : result_(result) {}
  bool isNull(int column) const override { return PQgetisnull(result_, 0, column) != 0; }
  long long integer(int column) const override {
    return std::stoll(PQgetvalue(result_, 0, column));
  }
  std::string text(int column) const override {
    return std::string(PQgetvalue(result_, 0, column),
                       static_cast<size_t>(PQgetlength(result_, 0, column)));
  }

 private:
  const PGresult* result_;
};

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : url_(url) {
    connection_ = PQconnectdb(url.c_str());
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
      const std::string why =
          connection_ ? firstLine(PQerrorMessage(connection_)) : std::string("out of memory");
      PQfinish(connection_);
      connection_ = nullptr;
      throw SqlError("cannot connect to the plant database: " + why, false);
    }
    // The notices of IF NOT EXISTS and the like are no concern of the user.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
  }
  ~PostgresConnection() override { PQfinish(connection_); }

  Engine engine() const override { return Engine::Postgres; }

  long long execute(const std::string& sql, const SqlParams& params) override {
    send(sql, params, false);
    long long changed = 0;
    drain([&changed](PGresult* result) {
      const char* tuples = PQcmdTuples(result);
      if (tuples != nullptr && *tuples != '\0') changed = std::stoll(tuples);
    });
    return changed;
  }

  void query(const std::string& sql, const SqlParams& params,
             const std::function<void(const SqlRow&)>& onRow) override {
    send(sql, params, true);
    drain([&onRow](PGresult* result) {
      if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) onRow(PostgresRow(result));
    });
  }

  void executeScript(const std::string& sql) override {
    if (PQsendQuery(connection_, sql.c_str()) == 0) failConnection();
    drain([](PGresult*) {});
  }

  void beginWrite() override { executeScript("BEGIN"); }
  void beginRead() override { executeScript("BEGIN"); }
  void commit() override { executeScript("COMMIT"); }
  void rollback() override { executeScript("ROLLBACK"); }

 private:
  void send(const std::string& sql, const SqlParams& params, bool rowByRow) {
    std::vector<Oid> types;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    types.reserve(params.size());
    texts.reserve(params.size());
    for (const SqlValue& value : params) {
      switch (value.kind) {
        case SqlValue::Kind::Null:
          types.push_back(0);
          texts.emplace_back();
          break;
        case SqlValue::Kind::Integer:
          types.push_back(kInt8Oid);
          texts.push_back(std::to_string(value.integer));
          break;
        case SqlValue::Kind::Text:
          types.push_back(kTextOid);
          texts.push_back(value.text);
          break;
      }
    }
    for (size_t i = 0; i < params.size(); ++i) {
      values.push_back(params[i].kind == SqlValue::Kind::Null ? nullptr : texts[i].c_str());
      lengths.push_back(static_cast<int>(texts[i].size()));
    }
    if (PQsendQueryParams(connection_, sql.c_str(), static_cast<int>(params.size()), types.data(),
                          values.data(), lengths.data(), nullptr, 0) == 0) {
      failConnection();
    }
    if (rowByRow) PQsetSingleRowMode(connection_);
  }

  // Takes every result of the statement sent; the first error is thrown
  // after the last result, so the connection is ready for the next one.
  template <class Handle>
  void drain(Handle handle) {
    std::string error;
    bool constraint = false;
    std::exception_ptr thrown;  // by the handler: kept until the results are taken
    while (PGresult* raw = PQgetResult(connection_)) {
      const Result result(raw);
      const ExecStatusType status = PQresultStatus(raw);
      if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE ||
          status == PGRES_NONFATAL_ERROR) {
        if (error.empty()) {
          const char* primary = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
          const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
          error = primary ? primary : firstLine(PQresultErrorMessage(raw));
          // Class 23: integrity constraint violations; P0001: a trigger's refusal.
          constraint = state != nullptr &&
                       (std::string(state).rfind("23", 0) == 0 || std::string(state) == "P0001");
        }
        continue;
      }
      if (error.empty() && !thrown) {
        try {
          handle(raw);
        } catch (...) {
          thrown = std::current_exception();
        }
      }
    }
    if (PQstatus(connection_) != CONNECTION_OK) failConnection();
    if (!error.empty()) throw SqlError("plant database: " + error, constraint);
    if (thrown) std::rethrow_exception(thrown);
  }

  [[noreturn]] void failConnection() const {
    throw SqlError("plant database: " + firstLine(PQerrorMessage(connection_)), false);
  }

  std::string url_;
  PGconn* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& url) {
  return std::make_unique<PostgresConnection>(url);
}

}  // namespace host::plant
