// Opening a plant database: the engines live in ddhost_plant_db.so, loaded
// here the first time and kept loaded to the process's end (a connection may
// outlive any static object, and libpq's TLS does not like to be unloaded).
#include "host/core/plant/sql_connection.h"

#include <stdexcept>

#include "host/core/plant/sql_engine_library.h"
#include "host/core/shared_library.h"

namespace host::plant {

namespace {

struct LoadedEngines {
  std::unique_ptr<SharedLibrary> library;
  OpenSqlEngineFn open = nullptr;
};

std::unique_ptr<LoadedEngines> loadEngines() {
  const auto path = (executableDirectory() / kSqlEngineLibraryFileName).string();
  auto engines = std::make_unique<LoadedEngines>();
  std::string reason;
  engines->library = SharedLibrary::load(path, reason);
  if (!engines->library) {
    throw std::runtime_error("cannot load the plant database library " + path + ": " + reason);
  }
  engines->open =
      reinterpret_cast<OpenSqlEngineFn>(engines->library->symbol(kOpenSqlEngineEntryName));
  if (engines->open == nullptr) {
    throw std::runtime_error("the plant database library " + path + " has no entry " +
                             kOpenSqlEngineEntryName);
  }
  return engines;
}

OpenSqlEngineFn engineEntry() {
  // Loaded once, by whichever thread comes first; a failed load throws and
  // the next call tries again. Never freed: the library stays loaded.
  static const LoadedEngines* const engines = loadEngines().release();
  return engines->open;
}

}  // namespace

bool isPostgresUrl(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlConnection> openSqlConnection(const std::string& where) {
  const Engine engine = isPostgresUrl(where) ? Engine::Postgres : Engine::Sqlite;
  return std::unique_ptr<SqlConnection>(engineEntry()(engine, where));
}

}  // namespace host::plant
