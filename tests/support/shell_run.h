// Runs a shell command line (ddhost with arguments, environment, redirections)
// and captures its exit status and its output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace shell_run {

struct Result {
  int status;
  std::string out;  // stdout and stderr, in that order of arrival
};

inline Result run(const std::string& commandLine) {
  const std::string command = "(" + commandLine + ") 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

inline std::string ddhost() {
  return DD_HOST_PATH;
}

// A prefix that runs a command as an unprivileged user when the tests run as
// root (root may read every file, so "cannot read" needs someone else).
inline std::string asUnprivileged() {
  return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace shell_run
