/*
 * Implements the plant store on top of an SqlConnection. open checks the user, connects and
 * migrates the schema before it hands the store out. Each change opens a write transaction, checks
 * its inputs, writes its rows and appends history rows that share one timestamp, then commits.
 * Reads turn result rows into structs through deviceOf and historyRowOf and pass them to callbacks
 * one at a time. The file also holds the name checks, the parsing of --since and the UTC time text
 * the history keeps.
 */
#include "host/core/plant/plant_store.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <regex>

#include "host/core/plant/plant_sql.h"

namespace host::plant {

namespace {

// Compared with std::string::size(), so the limit counts bytes: a tag with multibyte UTF-8
// characters reaches it with fewer than 32 characters.
constexpr size_t kLongestTag = 32;  // the device's own tag parameter holds 32 characters
constexpr size_t kLongestSegment = 32;

// Reads columns 1 to 9 of a device query; column 0 is the id, which deviceId reads on its own. A
// NULL upload or download leaves the optional empty, which means "never".
PlantDevice deviceOf(const SqlRow& row) {
  PlantDevice device;
  device.tag = row.text(1);
  device.segment = row.text(2);
  device.address = static_cast<int>(row.integer(3));
  device.moduleVersion = row.text(4);
  device.state = row.text(5);
  if (!row.isNull(6)) device.lastUpload = row.text(6);
  if (!row.isNull(7)) device.lastDownload = row.text(7);
  device.added = row.text(8);
  device.rowVersion = row.integer(9);
  return device;
}

// An empty optional becomes SQL NULL, anything else a text value.
SqlValue optionalText(const std::optional<std::string>& text) {
  return text ? SqlValue(*text) : SqlValue();
}

std::optional<std::string> optionalColumn(const SqlRow& row, int column) {
  if (row.isNull(column)) return std::nullopt;
  return row.text(column);
}

// The history queries must return columns in this order: id, time, user, tag, then parameter, old
// value, new value, source, command and answer. Of these, the parameter, the two values, the
// command and the answer may be NULL.
HistoryRow historyRowOf(const SqlRow& row) {
  HistoryRow entry;
  entry.id = row.integer(0);
  entry.at = row.text(1);
  entry.user = row.text(2);
  entry.tag = row.text(3);
  entry.parameter = optionalColumn(row, 4);
  entry.oldValue = optionalColumn(row, 5);
  entry.newValue = optionalColumn(row, 6);
  entry.source = row.text(7);
  entry.command = optionalColumn(row, 8);
  entry.answer = optionalColumn(row, 9);
  return entry;
}

}  // namespace

// Bytes of 0x80 and above pass, so UTF-8 tags are accepted, and inner blanks are allowed. For
// example "LS 101" passes, while " LS-101" and a tag holding a tab are refused.
void checkTag(const std::string& tag) {
  if (tag.empty()) throw UsageError("a device tag must not be empty");
  if (tag.size() > kLongestTag) {
    throw UsageError("tag '" + tag + "' is longer than " + std::to_string(kLongestTag) + " bytes");
  }
  for (const unsigned char c : tag) {
    if (c < 0x20 || c == 0x7f) throw UsageError("a device tag holds no control characters");
  }
  if (tag.front() == ' ' || tag.back() == ' ') {
    throw UsageError("tag '" + tag + "' starts or ends with a blank");
  }
}

// regex_match must match the whole string, and the first character is required, so an empty
// segment fails too. For example "1" and "north.2" pass, while "-a" and "a b" are refused.
void checkSegment(const std::string& segment) {
  static const std::regex name("[A-Za-z0-9][A-Za-z0-9._-]*");
  if (segment.size() > kLongestSegment || !std::regex_match(segment, name)) {
    throw UsageError("segment '" + segment +
                     "': letters, digits, '.', '_' and '-', up to 32, starting with a letter "
                     "or digit");
  }
}

// The range is inclusive: 126 passes and 127 is refused. The message spells out 0..126 by hand, so
// it must follow any change to kHighestAddress.
void checkAddress(long long address) {
  if (address < 0 || address > kHighestAddress) {
    throw UsageError("address " + std::to_string(address) + " is outside 0..126");
  }
}

// Returns the date plus any time part, without the Z, so the result is a prefix that compares as
// text with stored times. For example "2026-05-01T08:30Z" gives "2026-05-01T08:30", which sorts
// before "2026-05-01T08:30:00.000Z".
std::string sinceFromText(const std::string& text) {
  static const std::regex time(R"((\d{4}-\d{2}-\d{2})(T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?)?Z?)");
  std::smatch parts;
  if (!std::regex_match(text, parts, time)) {
    throw UsageError("--since '" + text +
                     "': give a UTC time as 2026-05-01 or 2026-05-01T08:30:00");
  }
  return parts[1].str() + parts[2].str();
}

// The seconds come from to_time_t and the milliseconds from the epoch count modulo 1000. Every
// field is zero-padded to a fixed width, so comparing two such texts orders them in time.
std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long long millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

// The user signs every history row, so it is checked like a tag before any connection is made.
// migrate runs before the store is returned, so callers never see an outdated schema.
std::unique_ptr<PlantStore> PlantStore::open(const std::string& where, const std::string& user) {
  if (where.empty()) throw UsageError("--plant needs a file name or a postgresql:// URL");
  if (user.empty()) throw UsageError("the user signing the history must not be empty");
  for (const unsigned char c : user) {
    if (c < 0x20 || c == 0x7f) throw UsageError("--user holds no control characters");
  }
  auto store = std::make_unique<PlantStore>(openSqlConnection(where), user);
  store->migrate();
  return store;
}

PlantStore::PlantStore(std::unique_ptr<SqlConnection> connection, std::string user)
    : connection_(std::move(connection)), user_(std::move(user)) {}

// Any SqlError counts as version 0, an empty database. With no row the result stays 0, and with
// several rows the last one wins.
int PlantStore::schemaVersion() {
  int version = 0;
  try {
    connection_->query(sql::kSelectSchemaVersion, {}, [&version](const SqlRow& row) {
      version = static_cast<int>(row.integer(0));
    });
  } catch (const SqlError&) {
    return 0;  // no schema table yet: an empty database
  }
  return version;
}

// The first check runs outside any transaction, so a database that is already current costs only
// one read. The version is read again under the lock, because another process may have migrated in
// between.
void PlantStore::migrate() {
  const int known = sql::knownSchemaVersion(engine());
  const auto refuseNewer = [known](int found) {
    throw UsageError("the plant database has schema version " + std::to_string(found) +
                     ", newer than this ddhost knows (" + std::to_string(known) +
                     "); use a newer ddhost");
  };
  const int seen = schemaVersion();
  if (seen == known) return;
  if (seen > known) refuseNewer(seen);
  // Another process may be migrating too: the write transaction (and on
  // PostgreSQL an advisory lock) makes them take turns; the second finds the
  // work done.
  SqlTransaction transaction(*connection_, SqlTransaction::Write);
  if (engine() == Engine::Postgres)
    connection_->query(sql::kPostgresMigrationLock, {}, [](auto&) {});
  // Creates the schema table inside the transaction, so the read that follows can run. On a fresh
  // database that read finds no row and version stays 0.
  connection_->executeScript(sql::kCreateSchemaTable);
  int version = 0;
  connection_->query(sql::kSelectSchemaVersion, {},
                     [&version](const SqlRow& row) { version = static_cast<int>(row.integer(0)); });
  if (version > known) refuseNewer(version);
  const std::vector<std::string>& steps = sql::migrations(engine());
  // steps is 0-based, so steps[step] is migration step+1. For example, with version 2 and known 5,
  // steps[2], [3] and [4] run, which are migrations 3, 4 and 5.
  for (int step = version; step < known; ++step) connection_->executeScript(steps[step]);
  // The version table is emptied and then given one row holding known, so schemaVersion reads
  // exactly that value.
  connection_->execute(sql::kDeleteSchemaVersion);
  connection_->execute(sql::kInsertSchemaVersion, {known});
  transaction.commit();
}

// An id of 0 means "not found", so the lookup relies on no device having id 0.
long long PlantStore::deviceId(const std::string& tag) {
  long long id = 0;
  connection_->query(sql::kSelectDeviceByTag, {tag},
                     [&id](const SqlRow& row) { id = row.integer(0); });
  if (id == 0) throw UsageError("no device '" + tag + "' in the plant");
  return id;
}

void PlantStore::appendHistory(const std::string& at, const std::string& tag,
                               const std::optional<std::string>& parameter,
                               const std::optional<std::string>& oldValue,
                               const std::optional<std::string>& newValue,
                               const std::string& source, const std::optional<std::string>& command,
                               const std::optional<std::string>& answer) {
  connection_->execute(sql::kInsertHistory, {at, user_, tag, optionalText(parameter),
                                             optionalText(oldValue), optionalText(newValue), source,
                                             optionalText(command), optionalText(answer)});
}

// The name checks run before the transaction. Inside it, the tag and the address are looked up
// first, so the error can name the device that holds them. If any step throws, commit is never
// reached.
void PlantStore::addDevice(const NewDevice& device,
                           const std::vector<std::pair<std::string, std::string>>& dataSet,
                           const std::string& source) {
  checkTag(device.tag);
  checkSegment(device.segment);
  checkAddress(device.address);
  SqlTransaction transaction(*connection_, SqlTransaction::Write);
  if (this->device(device.tag)) throw UsageError("tag '" + device.tag + "' is taken");
  std::optional<std::string> holder;
  connection_->query(sql::kSelectTagAt, {device.segment, device.address},
                     [&holder](const SqlRow& row) { holder = row.text(0); });
  if (holder) {
    throw UsageError("address " + std::to_string(device.address) + " on segment " + device.segment +
                     " is taken by " + *holder);
  }
  const std::string at = utcNow();
  long long id = 0;
  try {
    connection_->query(
        sql::kInsertDevice,
        {device.tag, device.segment, device.address, device.moduleVersion, kStateEditedOffline, at},
        [&id](const SqlRow& row) { id = row.integer(0); });
  } catch (const SqlError& e) {
    // A PostgreSQL writer that added the same tag or address meanwhile.
    if (e.constraint()) throw UsageError(std::string("cannot add ") + device.tag + ": " + e.what());
    // Other database errors pass on unchanged; only constraint refusals become a UsageError.
    throw;
  }
  // Each initial parameter gets one history row with no old value, all stamped with the same time
  // as the device row.
  for (const auto& [name, value] : dataSet) {
    connection_->execute(sql::kInsertParameter, {id, name, value});
    appendHistory(at, device.tag, name, std::nullopt, value, source);
  }
  transaction.commit();
}

// deviceId throws for an unknown tag before anything is deleted. The history row, with parameter
// and both values NULL, records the removal.
void PlantStore::removeDevice(const std::string& tag, const std::string& source) {
  SqlTransaction transaction(*connection_, SqlTransaction::Write);
  const long long id = deviceId(tag);
  connection_->execute(sql::kDeleteDevice, {id});
  appendHistory(utcNow(), tag, std::nullopt, std::nullopt, std::nullopt, source);
  transaction.commit();
}

std::optional<PlantDevice> PlantStore::device(const std::string& tag) {
  std::optional<PlantDevice> found;
  connection_->query(sql::kSelectDeviceByTag, {tag},
                     [&found](const SqlRow& row) { found = deviceOf(row); });
  return found;
}

void PlantStore::listDevices(const std::optional<std::string>& segment,
                             const std::function<void(const PlantDevice&)>& onDevice) {
  const auto each = [&onDevice](const SqlRow& row) { onDevice(deviceOf(row)); };
  if (segment) {
    connection_->query(sql::kListDevicesOfSegment, {*segment}, each);
  } else {
    connection_->query(sql::kListDevices, {}, each);
  }
}

std::vector<std::string> PlantStore::segments() {
  std::vector<std::string> found;
  connection_->query(sql::kListSegments, {},
                     [&found](const SqlRow& row) { found.push_back(row.text(0)); });
  return found;
}

// Reads one aggregate row. When it counts 0 devices the widths are left at 0 and the other columns
// are not read.
ListWidths PlantStore::listWidths(const std::optional<std::string>& segment) {
  ListWidths widths;
  const auto take = [&widths](const SqlRow& row) {
    widths.devices = row.integer(0);
    if (widths.devices == 0) return;
    widths.tag = static_cast<size_t>(row.integer(1));
    widths.segment = static_cast<size_t>(row.integer(2));
    widths.moduleVersion = static_cast<size_t>(row.integer(3));
  };
  if (segment) {
    connection_->query(sql::kListWidthsOfSegment, {*segment}, take);
  } else {
    connection_->query(sql::kListWidths, {}, take);
  }
  return widths;
}

void PlantStore::readDataSet(const std::string& tag,
                             const std::function<void(const StoredParameter&)>& onParameter) {
  // One snapshot: the device and its parameters as one writer left them.
  SqlTransaction transaction(*connection_, SqlTransaction::Read);
  const long long id = deviceId(tag);
  connection_->query(sql::kSelectParameters, {id}, [&onParameter](const SqlRow& row) {
    // Columns: name, value, row version, then the edited flag, where any nonzero value means true.
    onParameter({row.text(0), row.text(1), row.integer(2), row.integer(3) != 0});
  });
  transaction.commit();
}

// current is reused for every row, and the callback gets a reference to it. That reference holds
// its values only during the call. The parameter is reset on each row, so a device without
// parameters arrives with none.
void PlantStore::readAllDataSets(const std::function<void(const DeviceParameter&)>& onParameter) {
  DeviceParameter current;
  connection_->query(sql::kSelectAllParameters, {}, [&](const SqlRow& row) {
    current.tag = row.text(0);
    current.segment = row.text(1);
    current.address = static_cast<int>(row.integer(2));
    current.parameter.reset();
    if (!row.isNull(3)) {
      current.parameter =
          StoredParameter{row.text(3), row.text(4), row.integer(5), row.integer(6) != 0};
    }
    onParameter(current);
  });
}

// Wraps the changes into a DataSetWrite with no marks, no device writes and neither timestamp set.
// The given state is always stored.
void PlantStore::writeDataSet(const std::string& tag, const std::vector<ParameterChange>& changes,
                              const std::string& source, const std::string& state) {
  DataSetWrite write;
  write.changes = changes;
  write.state = state;
  writeDataSet(tag, write, source);
}

void PlantStore::writeDataSet(const std::string& tag, const DataSetWrite& write,
                              const std::string& source) {
  SqlTransaction transaction(*connection_, SqlTransaction::Write);
  const long long id = deviceId(tag);
  const std::string at = utcNow();
  for (const ParameterChange& change : write.changes) {
    // A base version of 0 means the parameter was absent when read, so it is inserted only if it
    // is still absent. Otherwise the update matches only the row version read. For example, a row
    // read at version 4 that someone else moved to 5 gets 0 rows changed.
    const bool fresh = change.baseVersion == 0;
    long long written = 0;
    if (fresh) {
      // Taken by the primary key when someone else added it first.
      std::optional<std::string> present;
      connection_->query(sql::kSelectParameter, {id, change.name},
                         [&present](const SqlRow& row) { present = row.text(0); });
      if (!present)
        written = connection_->execute(sql::kInsertParameter, {id, change.name, change.newValue});
    } else {
      written = connection_->execute(sql::kUpdateParameter,
                                     {id, change.name, change.newValue, change.baseVersion});
    }
    // Zero rows written means a conflict. The current value is read back (empty, reported as
    // "nothing", when there is no row) along with the last history row for this parameter. Then
    // the exception leaves the whole write uncommitted.
    if (written == 0) {
      std::string theirs;
      connection_->query(sql::kSelectParameter, {id, change.name},
                         [&theirs](const SqlRow& row) { theirs = row.text(0); });
      std::string who;
      connection_->query(sql::kLastChangeOf, {tag, change.name}, [&who](const SqlRow& row) {
        who = " by " + row.text(0) + " at " + row.text(1);
      });
      throw ParameterConflict(tag + ": " + change.name + " was changed" + who + " to " +
                                  (theirs.empty() ? std::string("nothing") : theirs) +
                                  " since it was read; nothing written",
                              change.name, theirs);
    }
    appendHistory(at, tag, change.name, change.baseValue, change.newValue, source, change.command,
                  change.answer);
  }
  // Marks carry no version and are applied as given, after all changes have passed.
  for (const auto& [name, edited] : write.marks) {
    connection_->execute(sql::kSetEdited, {id, name, edited ? 1 : 0});
  }
  for (const DeviceWriteRecord& sent : write.deviceWrites) {
    appendHistory(at, tag, sent.parameter, std::nullopt, sent.value, source, sent.command,
                  sent.answer);
  }
  // A NULL state or timestamp leaves that column as it was. An upload or download is stamped with
  // the same time as the history rows.
  connection_->execute(sql::kRecordContact,
                       {id, optionalText(write.state), write.uploaded ? SqlValue(at) : SqlValue(),
                        write.downloaded ? SqlValue(at) : SqlValue()});
  transaction.commit();
}

void PlantStore::history(const std::optional<std::string>& tag,
                         const std::optional<std::string>& since,
                         const std::function<void(const HistoryRow&)>& onRow) {
  // Parameters are added in the order historyQuery numbers them: the tag first, then the time.
  SqlParams params;
  if (tag) params.emplace_back(*tag);
  if (since) params.emplace_back(*since);
  connection_->query(sql::historyQuery(tag.has_value(), since.has_value()), params,
                     [&onRow](const SqlRow& row) { onRow(historyRowOf(row)); });
}

void PlantStore::recentHistory(const std::string& tag, std::optional<long long> beforeId, int limit,
                               const std::function<void(const HistoryRow&)>& onRow) {
  // Without beforeId the largest long long is used, so every id qualifies. To get the next page, a
  // caller passes the id of the last row it received.
  const long long before = beforeId.value_or(std::numeric_limits<long long>::max());
  connection_->query(sql::recentHistoryQuery(), {tag, before, static_cast<long long>(limit)},
                     [&onRow](const SqlRow& row) { onRow(historyRowOf(row)); });
}

}  // namespace host::plant
