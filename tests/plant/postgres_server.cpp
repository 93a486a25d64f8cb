/*
 * Runs a PostgreSQL cluster private to the test process. The constructor finds the newest
 * installed server binaries, makes a temporary folder, initialises a cluster in it and starts the
 * server listening only on a Unix socket there. The destructor stops the server and deletes the
 * folder. shared() holds the single instance as a function-local static, so the server starts on
 * first use and stops when statics are destroyed at process exit. freshDatabaseUrl() connects to
 * the maintenance database and creates a new numbered database for each caller.
 */
#include "tests/plant/postgres_server.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "host/core/plant/sql_connection.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {

namespace {

// initdb creates this role, and every URL connects as it; with trust authentication no password is
// needed.
constexpr char kServerUser[] = "ddhost";  // the cluster's superuser

// The newest server binaries of the postgresql package (not on PATH).
std::string serverBinaries() {
  // Keeps the bin folder of the highest-numbered version folder that has both initdb and pg_ctl;
  // for version folders 15 and 16 it ends on 16/bin. A missing parent folder yields no entries
  // rather than an exception, which leads to the throw below.
  std::string best;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    const std::filesystem::path bin = entry.path() / "bin";
    if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
        (best.empty() ||
         std::stoi(entry.path().filename().string()) >
             std::stoi(std::filesystem::path(best).parent_path().filename().string()))) {
      best = bin.string();
    }
  }
  if (best.empty()) {
    throw std::runtime_error(
        "no PostgreSQL server binaries under /usr/lib/postgresql (scripts/setup.sh installs the "
        "postgresql package)");
  }
  return best;
}

}  // namespace

PostgresServer& PostgresServer::shared() {
  // If the constructor throws, the static counts as not initialised, so the next test that asks
  // tries to start the server again and fails with its own reason.
  static PostgresServer server;
  return server;
}

PostgresServer::PostgresServer() : binaries_(serverBinaries()) {
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of the string.
  std::string pattern = (std::filesystem::temp_directory_path() / "ddplant-pg-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  // initdb refuses to run as root: the server runs as nobody, in a folder
  // handed to nobody.
  if (geteuid() == 0) {
    if (chown(folder_.c_str(), 65534, 65534) != 0) {
      throw std::runtime_error("cannot hand " + folder_ + " to the unprivileged user");
    }
    // Prefixed to every shell command below; it stays empty when not running as root.
    runAs_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string data = folder_ + "/data";
  const std::string log = folder_ + "/server.log";
  const auto run = [this](const std::string& what, const std::string& commandLine) {
    const shell_run::Result result = shell_run::run(runAs_ + commandLine);
    if (result.status != 0) {
      throw std::runtime_error("PostgreSQL test server: " + what + " failed (status " +
                               std::to_string(result.status) + "): " + result.out);
    }
  };
  // trust authentication lets the socket user connect without a password; --no-sync skips flushing
  // the new cluster to disk.
  run("initdb", shell_run::shellWord(binaries_ + "/initdb") + " -D " + shell_run::shellWord(data) +
                    " -U " + kServerUser + " -A trust --no-sync --no-locale -E UTF8");
  // Durability is no concern of a test server: no fsync makes it quick.
  const std::string options = "-k " + folder_ +
                              " -c listen_addresses='' -c fsync=off -c full_page_writes=off "
                              "-c synchronous_commit=off -c max_connections=40";
  try {
    // -w makes pg_ctl wait until the server accepts connections, giving up after 60 seconds.
    run("pg_ctl start", shell_run::shellWord(binaries_ + "/pg_ctl") + " -D " +
                            shell_run::shellWord(data) + " -l " + shell_run::shellWord(log) +
                            " -w -t 60 -o " + shell_run::shellWord(options) + " start");
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(e.what()) + "\nserver log:\n" +
                             identity_test::readFile(log));
  }
  // Set only once the start has succeeded, so the destructor never tries to stop a server that is
  // not running.
  started_ = true;
}

PostgresServer::~PostgresServer() {
  if (started_) {
    // An immediate stop skips a clean shutdown; its result is ignored, because a destructor has
    // nobody to report to.
    shell_run::run(runAs_ + shell_run::shellWord(binaries_ + "/pg_ctl") + " -D " +
                   shell_run::shellWord(folder_ + "/data") + " -m immediate -w stop");
  }
  std::error_code ignored;
  // The error_code overload does not throw, which keeps the destructor from throwing.
  std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresServer::url(const std::string& database) const {
  // A host given as a directory path makes libpq connect through the Unix socket in that folder.
  return "postgresql:///" + database + "?host=" + folder_ + "&user=" + kServerUser;
}

std::string PostgresServer::freshDatabaseUrl() {
  // Names run plant_1, plant_2 and so on within the process; each process has its own server, so
  // the names cannot clash.
  const std::string name = "plant_" + std::to_string(++databases_);
  host::plant::openSqlConnection(url("postgres"))->executeScript("CREATE DATABASE " + name);
  return url(name);
}

}  // namespace plant_test
