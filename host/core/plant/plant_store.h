// The plant database: many devices on their bus segments, each device's data
// set, and the history of every change. One store over either engine (a
// SQLite file or a PostgreSQL server; sql_connection.h), with the schema
// brought up to date when it opens.
//
//   auto store = PlantStore::open("plant.db", "alice");
//   store->addDevice({"LS-101", "1", 5, "1.3"}, dataSet, "plant add");
//   store->listDevices(std::nullopt, [](const PlantDevice& d) { ... });
//
// Values are kept as the project file keeps them: the one-key JSON form
// ({"string": "TANK-07"}) as text. Every change appends history rows in the
// same transaction; nothing here updates or deletes a history row.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/data_set_store.h"
#include "host/core/device_contact.h"
#include "host/core/errors.h"
#include "host/core/plant/sql_connection.h"

namespace host::plant {

inline constexpr int kHighestAddress = 126;

// The device states (device_contact.h) under the plant's names too.
using host::kStateEditedOffline;
using host::kStateInSync;

struct PlantDevice {
  std::string tag;
  std::string segment;
  int address = 0;
  std::string moduleVersion;
  std::string state;
  std::optional<std::string> lastUpload;  // UTC, ISO 8601; none: never
  std::optional<std::string> lastDownload;
  std::string added;
  long long rowVersion = 0;
};

struct NewDevice {
  std::string tag;
  std::string segment;
  int address = 0;
  std::string moduleVersion;
};

// One parameter of a data set: name (UTF-8), value (one-key JSON text) and
// the version of its row, which changes with every write.
struct StoredParameter {
  std::string name;
  std::string value;
  long long rowVersion = 0;
  bool edited = false;  // edited in the data set, not yet written to the device
};

// A parameter of some device's data set, with the device it belongs to.
struct DeviceParameter {
  std::string tag;
  std::string segment;
  int address = 0;
  std::optional<StoredParameter> parameter;  // none: the device's data set is empty
};

// A change of one parameter, made from what was read: the value and row
// version read (baseVersion 0: the data set did not hold the parameter).
struct ParameterChange {
  std::string name;
  std::optional<std::string> baseValue;
  long long baseVersion = 0;
  std::string newValue;
  std::optional<std::string> command;  // a device write: the command sent
  std::optional<std::string> answer;   // and the device's answer
};

// A write sent to the device, on record with the command and its answer.
struct DeviceWriteRecord {
  std::optional<std::string> parameter;
  std::optional<std::string> value;  // what was sent (one-key JSON text)
  std::string command;
  std::string answer;
};

// Everything one command changes in a device's data set and record, written
// at once or not at all.
struct DataSetWrite {
  std::vector<ParameterChange> changes;
  // Edited marks set (true) or cleared (false); a mark is no value and has
  // no row version: the last word on it counts.
  std::vector<std::pair<std::string, bool>> marks;
  // Device writes that changed no value of the data set (a download): one
  // history row each.
  std::vector<DeviceWriteRecord> deviceWrites;
  std::optional<std::string> state;  // none: as it was
  bool uploaded = false;             // last upload and last download: now
  bool downloaded = false;
};

struct HistoryRow {
  long long id = 0;
  std::string at;  // UTC, ISO 8601 with milliseconds
  std::string user;
  std::string tag;
  std::optional<std::string> parameter;
  std::optional<std::string> oldValue;
  std::optional<std::string> newValue;
  std::string source;
  std::optional<std::string> command;
  std::optional<std::string> answer;
};

// The same parameter was written by someone else since it was read: the
// whole change is refused, nothing written. Exit status 1.
class ParameterConflict : public StoredValueChanged {
 public:
  ParameterConflict(const std::string& what, std::string parameter, std::string theirValue)
      : StoredValueChanged(what),
        parameter_(std::move(parameter)),
        theirValue_(std::move(theirValue)) {}
  const std::string& parameter() const { return parameter_; }
  const std::string& theirValue() const { return theirValue_; }

 private:
  std::string parameter_;
  std::string theirValue_;
};

// What a list needs to align its columns, before the rows stream by.
struct ListWidths {
  long long devices = 0;
  size_t tag = 0;
  size_t segment = 0;
  size_t moduleVersion = 0;
};

class PlantStore {
 public:
  // Opens the database (`where`: a file name or a postgresql:// URL) and
  // brings its schema up to date. UsageError for an empty name or a schema
  // newer than this host knows; std::runtime_error (one line) when the
  // database cannot be opened. `user` signs every history row.
  static std::unique_ptr<PlantStore> open(const std::string& where, const std::string& user);

  PlantStore(std::unique_ptr<SqlConnection> connection, std::string user);

  Engine engine() const { return connection_->engine(); }
  int schemaVersion();
  // For tests and tools that need the engine itself.
  SqlConnection& connection() { return *connection_; }

  // Adds a device with its data set ((name, value) pairs) and one history
  // row per parameter. UsageError for a tag or address that is taken, an
  // address outside 0..126, an empty or ill-formed tag or segment.
  void addDevice(const NewDevice& device,
                 const std::vector<std::pair<std::string, std::string>>& dataSet,
                 const std::string& source);
  // Removes the device and its data set; the history keeps a row saying so
  // (and every row before it). UsageError for an unknown tag.
  void removeDevice(const std::string& tag, const std::string& source);

  std::optional<PlantDevice> device(const std::string& tag);
  // The devices in segment and address order, one at a time.
  void listDevices(const std::optional<std::string>& segment,
                   const std::function<void(const PlantDevice&)>& onDevice);
  ListWidths listWidths(const std::optional<std::string>& segment);
  // The segments that have devices, in order.
  std::vector<std::string> segments();

  // The device's data set in name order, one parameter at a time.
  // UsageError for an unknown tag.
  void readDataSet(const std::string& tag,
                   const std::function<void(const StoredParameter&)>& onParameter);
  // Every device's data set in segment, address and name order, one
  // parameter at a time as the engine delivers them (one query, one
  // snapshot): the whole plant without holding it.
  void readAllDataSets(const std::function<void(const DeviceParameter&)>& onParameter);
  // Writes the changes and their history rows at once, or nothing: a
  // parameter whose row changed since it was read throws ParameterConflict
  // naming the value now stored and who stored it.
  void writeDataSet(const std::string& tag, const std::vector<ParameterChange>& changes,
                    const std::string& source, const std::string& state);
  void writeDataSet(const std::string& tag, const DataSetWrite& write, const std::string& source);

  // The history, oldest first; `since` an ISO 8601 UTC time or date.
  void history(const std::optional<std::string>& tag, const std::optional<std::string>& since,
               const std::function<void(const HistoryRow&)>& onRow);
  // One device's history newest first: at most `limit` rows with an id
  // below `beforeId` (none: from the newest on). A page of it, for a view
  // that shows the recent changes first and older ones on request.
  void recentHistory(const std::string& tag, std::optional<long long> beforeId, int limit,
                     const std::function<void(const HistoryRow&)>& onRow);

 private:
  void migrate();
  long long deviceId(const std::string& tag);
  void appendHistory(const std::string& at, const std::string& tag,
                     const std::optional<std::string>& parameter,
                     const std::optional<std::string>& oldValue,
                     const std::optional<std::string>& newValue, const std::string& source,
                     const std::optional<std::string>& command = std::nullopt,
                     const std::optional<std::string>& answer = std::nullopt);

  std::unique_ptr<SqlConnection> connection_;
  std::string user_;
};

// Checks of what names a device; UsageError with one line otherwise.
void checkTag(const std::string& tag);
void checkSegment(const std::string& segment);
void checkAddress(long long address);
// "2026-05-01" or "2026-05-01T08:30[:00[.000]][Z]" as the prefix stored times
// compare with; UsageError otherwise.
std::string sinceFromText(const std::string& text);
// The current UTC time as the history keeps it: 2026-05-01T08:30:00.000Z.
std::string utcNow();

}  // namespace host::plant
