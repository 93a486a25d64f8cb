// The entry of the plant database's engines in their own loadable library
// (ddhost_plant_db.so, next to the program). SQLite and libpq, with what
// libpq pulls in (TLS, Kerberos, LDAP), are loaded the first time a plant
// database is opened, not at the start of every command.
#pragma once

#include <string>

#include "host/core/plant/sql_connection.h"

namespace host::plant {

// Opens the database `where` with `engine`; a new connection the caller
// owns. Throws SqlError (or std::runtime_error) as openSqlite/openPostgres.
using OpenSqlEngineFn = SqlConnection* (*)(Engine engine, const std::string& where);
inline constexpr const char* kOpenSqlEngineEntryName = "ddhostOpenSqlEngine";
inline constexpr const char* kSqlEngineLibraryFileName = "ddhost_plant_db.so";

}  // namespace host::plant
