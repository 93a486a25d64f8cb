// The device pages a plant view opens: each plant device's page is a
// `ddhost --plant DB --tag TAG serve` of its own, started on first use as a
// child process on the plant server's address with the plant server's token.
// The module is loaded once per process and never shared by two devices'
// data sets, exactly as each command line run does; a page nobody has asked
// anything for a while stops its server, and the next open starts it again.
#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace host::web {

// The environment variable a device page's server takes its token from.
inline constexpr char kServeTokenVariable[] = "DDHOST_SERVE_TOKEN";

class DevicePages {
 public:
  // `command`: ddhost and its global options for a device of this plant
  // (--plant, --user, --lang, --bus, ...), without --tag; `listenHost` the
  // plant server's; `idleSeconds` how long a page's server waits for a
  // request before it stops.
  DevicePages(std::vector<std::string> command, std::string listenHost, std::string token,
              int idleSeconds);
  DevicePages(const DevicePages&) = delete;
  DevicePages& operator=(const DevicePages&) = delete;
  // Stops the pages' servers still running.
  ~DevicePages();

  // The port of TAG's page: its server, started when none runs.
  // std::runtime_error (one line) when it does not start.
  int open(const std::string& tag);

 private:
  struct Child {
    pid_t pid = -1;
    int port = 0;
    int output = -1;  // the read end of its standard output
  };
  Child start(const std::string& tag);
  static void reap(Child& child);

  std::vector<std::string> command_;
  std::string listenHost_;
  std::string token_;
  int idleSeconds_;
  std::mutex mutex_;
  std::map<std::string, Child> children_;
};

}  // namespace host::web
