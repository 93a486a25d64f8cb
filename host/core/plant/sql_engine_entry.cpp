// The one export of ddhost_plant_db.so. The library holds nothing of the
// host but the connections: SqlError and SqlConnection are defined in their
// header, so it needs no symbol of the program that loads it (ddhost or a
// test).
#include <type_traits>

#include "host/core/plant/sql_engine_library.h"

extern "C" __attribute__((visibility("default"))) host::plant::SqlConnection* ddhostOpenSqlEngine(
    host::plant::Engine engine, const std::string& where) {
  using namespace host::plant;
  return (engine == Engine::Postgres ? openPostgres(where) : openSqlite(where)).release();
}

// The entry's type as the loader calls it.
static_assert(std::is_same_v<decltype(&ddhostOpenSqlEngine), host::plant::OpenSqlEngineFn>);
