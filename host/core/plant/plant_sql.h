// Every SQL text of the plant database, in one place: the schema's
// migrations per engine and the statements the store runs, written once for
// both engines with numbered parameters ($1, $2, ...).
#pragma once

#include <string>
#include <vector>

#include "host/core/plant/sql_connection.h"

namespace host::plant::sql {

// The migrations in order: migration N (1-based) takes the schema from
// version N-1 to N. A database whose schema is newer than the last one here
// is refused.
const std::vector<std::string>& migrations(Engine engine);
inline int knownSchemaVersion(Engine engine) {
  return static_cast<int>(migrations(engine).size());
}

extern const char* const kCreateSchemaTable;
extern const char* const kSelectSchemaVersion;
extern const char* const kDeleteSchemaVersion;
extern const char* const kInsertSchemaVersion;
// Serialises concurrent first opens of one PostgreSQL database.
extern const char* const kPostgresMigrationLock;

// Devices. kSelectDevice... return the columns of kDeviceColumns in order.
extern const char* const kInsertDevice;  // RETURNING id
extern const char* const kSelectDeviceByTag;
extern const char* const kSelectTagAt;  // segment, address
extern const char* const kListDevices;
extern const char* const kListDevicesOfSegment;
extern const char* const kListSegments;
extern const char* const kListWidths;
extern const char* const kListWidthsOfSegment;
// id, then state, last upload and last download, each kept when NULL.
extern const char* const kRecordContact;
extern const char* const kDeleteDevice;

// A device's data set.
extern const char* const kInsertParameter;
extern const char* const kSelectParameters;
// Every device's parameters: tag, segment, address, then the columns of
// kSelectParameters (NULL for a device without any), in device order.
extern const char* const kSelectAllParameters;
extern const char* const kSelectParameter;
extern const char* const kUpdateParameter;  // id, name, value, the row version read
extern const char* const kSetEdited;        // id, name, 1 or 0

// History: appended, never changed.
extern const char* const kInsertHistory;
extern const char* const kLastChangeOf;  // tag, parameter
// The history query, oldest first; its parameters are the tag (when
// byTag) and then the earliest time (when since).
std::string historyQuery(bool byTag, bool since);
// One device's rows before an id, newest first, at most a number of them.
std::string recentHistoryQuery();

}  // namespace host::plant::sql
