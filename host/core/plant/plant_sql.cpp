/*
 * Holds the SQL for both database engines: the schema migrations, the schema-version statements,
 * and the queries and updates on devices, parameters and history, all with numbered $N
 * placeholders. `migrations` builds each engine's list once, from one table template filled in by
 * text substitution. The engine's append-only triggers are added to the first step, and the edited
 * column forms the second. Value updates and contact records raise `row_version` by one, while
 * setting the edited mark leaves it unchanged.
 */
#include "host/core/plant/plant_sql.h"

namespace host::plant::sql {

namespace {

// The tables as both engines keep them, written once: {ID} is the engine's
// generated key and {BIGINT} its 64-bit integer.
const char* const kTables = R"(
CREATE TABLE devices (
  id {ID},
  tag TEXT NOT NULL UNIQUE,
  segment TEXT NOT NULL,
  address INTEGER NOT NULL CHECK (address BETWEEN 0 AND 126),
  module_version TEXT NOT NULL,
  state TEXT NOT NULL,
  last_upload TEXT,
  last_download TEXT,
  added TEXT NOT NULL,
  row_version {BIGINT} NOT NULL,
  UNIQUE (segment, address)
);
CREATE TABLE parameters (
  device_id {BIGINT} NOT NULL REFERENCES devices (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  row_version {BIGINT} NOT NULL,
  PRIMARY KEY (device_id, name)
);
CREATE TABLE history (
  id {ID},
  at TEXT NOT NULL,
  user_name TEXT NOT NULL,
  tag TEXT NOT NULL,
  parameter TEXT,
  old_value TEXT,
  new_value TEXT,
  source TEXT NOT NULL,
  command TEXT,
  answer TEXT
);
CREATE INDEX history_by_tag ON history (tag, id);
CREATE INDEX history_by_time ON history (at);
)";

// The history refuses UPDATE and DELETE in the database itself, whoever asks.
const char* const kSqliteAppendOnly = R"(
CREATE TRIGGER history_no_update BEFORE UPDATE ON history
  BEGIN SELECT RAISE(ABORT, 'history is append-only'); END;
CREATE TRIGGER history_no_delete BEFORE DELETE ON history
  BEGIN SELECT RAISE(ABORT, 'history is append-only'); END;
)";

// PostgreSQL allows TRUNCATE triggers only at statement level, so one statement-level trigger
// covers UPDATE, DELETE and TRUNCATE.
const char* const kPostgresAppendOnly = R"(
CREATE FUNCTION history_append_only() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'history is append-only';
END
$$;
CREATE TRIGGER history_no_change BEFORE UPDATE OR DELETE OR TRUNCATE ON history
  FOR EACH STATEMENT EXECUTE FUNCTION history_append_only();
)";

// Version 2: the edited marks of a data set (as a project file keeps them
// under "edited"), beside each parameter.
const char* const kEditedMarks =
    "ALTER TABLE parameters ADD COLUMN edited INTEGER NOT NULL DEFAULT 0;";

// Replaces every occurrence and resumes the search after the inserted text, so a replacement that
// contains the token is not expanded again. Example: "{ID}" with "INTEGER PRIMARY KEY" turns "id
// {ID}," into "id INTEGER PRIMARY KEY,".
std::string replaced(std::string text, const std::string& token, const std::string& by) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
  return text;
}

std::vector<std::string> migrationsFor(Engine engine) {
  const bool sqlite = engine == Engine::Sqlite;
  const std::string tables = replaced(
      replaced(kTables, "{ID}",
               sqlite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"),
      "{BIGINT}", sqlite ? "INTEGER" : "BIGINT");
  // The list's order is the migration order: the tables and triggers first, then the edited
  // column.
  return {tables + (sqlite ? kSqliteAppendOnly : kPostgresAppendOnly), kEditedMarks};
}

}  // namespace

// Each list is built once, at its first use; the function-local statics live as long as the
// program, so the returned reference stays valid.
const std::vector<std::string>& migrations(Engine engine) {
  static const std::vector<std::string> sqlite = migrationsFor(Engine::Sqlite);
  static const std::vector<std::string> postgres = migrationsFor(Engine::Postgres);
  return engine == Engine::Sqlite ? sqlite : postgres;
}

const char* const kCreateSchemaTable =
    "CREATE TABLE IF NOT EXISTS plant_schema (version INTEGER NOT NULL)";
const char* const kSelectSchemaVersion = "SELECT version FROM plant_schema";
const char* const kDeleteSchemaVersion = "DELETE FROM plant_schema";
const char* const kInsertSchemaVersion = "INSERT INTO plant_schema (version) VALUES ($1)";
// A transaction-level advisory lock: migrations running at the same time on PostgreSQL wait for
// each other, and the lock is released when the transaction ends.
const char* const kPostgresMigrationLock = "SELECT pg_advisory_xact_lock(7420176)";

// The column order here is the order in which every device query returns its columns.
#define DEVICE_COLUMNS                                                                    \
  "SELECT id, tag, segment, address, module_version, state, last_upload, last_download, " \
  "added, row_version FROM devices "

const char* const kInsertDevice =
    "INSERT INTO devices (tag, segment, address, module_version, state, added, row_version) "
    "VALUES ($1, $2, $3, $4, $5, $6, 1) RETURNING id";
const char* const kSelectDeviceByTag = DEVICE_COLUMNS "WHERE tag = $1";
const char* const kSelectTagAt = "SELECT tag FROM devices WHERE segment = $1 AND address = $2";
const char* const kListDevices = DEVICE_COLUMNS "ORDER BY segment, address";
const char* const kListDevicesOfSegment = DEVICE_COLUMNS "WHERE segment = $1 ORDER BY address";
const char* const kListSegments = "SELECT DISTINCT segment FROM devices ORDER BY segment";
// On an empty table count(*) gives 0 while each max gives NULL.
const char* const kListWidths =
    "SELECT count(*), max(length(tag)), max(length(segment)), max(length(module_version)) "
    "FROM devices";
const char* const kListWidthsOfSegment =
    "SELECT count(*), max(length(tag)), max(length(segment)), max(length(module_version)) "
    "FROM devices WHERE segment = $1";
// COALESCE keeps the current state and times wherever the argument is NULL, and `row_version` is
// raised even when all three are NULL.
const char* const kRecordContact =
    "UPDATE devices SET row_version = row_version + 1, state = COALESCE($2, state), "
    "last_upload = COALESCE($3, last_upload), last_download = COALESCE($4, last_download) "
    "WHERE id = $1";
const char* const kDeleteDevice = "DELETE FROM devices WHERE id = $1";

#undef DEVICE_COLUMNS

const char* const kInsertParameter =
    "INSERT INTO parameters (device_id, name, value, row_version) VALUES ($1, $2, $3, 1)";
const char* const kSelectParameters =
    "SELECT name, value, row_version, edited FROM parameters WHERE device_id = $1 ORDER BY name";
// The LEFT JOIN returns a device without parameters once, with NULL parameter columns.
const char* const kSelectAllParameters =
    "SELECT d.tag, d.segment, d.address, p.name, p.value, p.row_version, p.edited "
    "FROM devices d LEFT JOIN parameters p ON p.device_id = d.id "
    "ORDER BY d.segment, d.address, p.name";
const char* const kSelectParameter =
    "SELECT value, row_version FROM parameters WHERE device_id = $1 AND name = $2";
// If the row's version is no longer $4, the update matches no row and the value stays as it was.
const char* const kUpdateParameter =
    "UPDATE parameters SET value = $3, row_version = row_version + 1 "
    "WHERE device_id = $1 AND name = $2 AND row_version = $4";

const char* const kSetEdited =
    "UPDATE parameters SET edited = $3 WHERE device_id = $1 AND name = $2";

const char* const kInsertHistory =
    "INSERT INTO history (at, user_name, tag, parameter, old_value, new_value, source, command, "
    "answer) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)";
const char* const kLastChangeOf =
    "SELECT user_name, at FROM history WHERE tag = $1 AND parameter = $2 "
    "ORDER BY id DESC LIMIT 1";

// Example: with `byTag` and `since` both set, the query reads "WHERE tag = $1 AND at >= $2"; with
// `since` alone, the time is $1.
std::string historyQuery(bool byTag, bool since) {
  std::string text =
      "SELECT id, at, user_name, tag, parameter, old_value, new_value, source, command, answer "
      "FROM history";
  if (byTag) text += " WHERE tag = $1";
  if (since) text += byTag ? " AND at >= $2" : " WHERE at >= $1";
  return text + " ORDER BY id";
}

// Pages backwards: rows of the tag before id $2, newest first, at most $3 of them.
std::string recentHistoryQuery() {
  return "SELECT id, at, user_name, tag, parameter, old_value, new_value, source, command, answer "
         "FROM history WHERE tag = $1 AND id < $2 ORDER BY id DESC LIMIT $3";
}

}  // namespace host::plant::sql
