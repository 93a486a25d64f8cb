// A PostgreSQL server of the tests' own: initdb and pg_ctl from Debian's
// postgresql package in a fresh temporary folder, listening on a Unix socket
// there only (no TCP port, so parallel test processes never collide), as an
// unprivileged user when the tests run as root. Started on first use, shared
// by every test of the process, stopped and removed at its end. A server
// that cannot start fails the test that asked, saying why.
#pragma once

#include <memory>
#include <string>

namespace plant_test {

class PostgresServer {
 public:
  // The process's server; std::runtime_error (with the server's log) when
  // it cannot be started.
  static PostgresServer& shared();

  // A new empty database on the server, as a postgresql:// URL.
  std::string freshDatabaseUrl();

  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

 private:
  PostgresServer();
  std::string url(const std::string& database) const;

  std::string folder_;
  std::string binaries_;
  std::string runAs_;  // the prefix running a command as the server's user
  bool started_ = false;
  int databases_ = 0;
};

}  // namespace plant_test
