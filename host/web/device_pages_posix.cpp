/*
 * Runs each device's page as a child process. open looks up the tag under the mutex and reuses the
 * child while it still runs. Otherwise it spawns a new one and reads the first line of its output
 * to learn the port it listens on. The mutex is held through the whole start, so other opens wait
 * meanwhile, up to the start time. Children still held on destruction are sent SIGTERM and waited
 * for.
 */
#include "host/web/device_pages_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace host::web {

namespace {

// How long a page's server may take to say where it listens.
constexpr std::chrono::seconds kStartTime{30};
constexpr char kOpenLine[] = "ddhost serve: open http://";

// The port in "ddhost serve: open http://HOST:PORT/...": 0 when the line is
// no such line.
int portOfOpenLine(const std::string& line) {
  const size_t at = line.find(kOpenLine);
  if (at == std::string::npos) return 0;
  const size_t authority = at + sizeof(kOpenLine) - 1;
  const size_t slash = line.find('/', authority);
  const size_t colon = line.rfind(':', slash);
  if (slash == std::string::npos || colon == std::string::npos || colon < authority) return 0;
  try {
    return std::stoi(line.substr(colon + 1, slash - colon - 1));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

DevicePages::DevicePages(std::vector<std::string> command, std::string listenHost,
                         std::string token, int idleSeconds)
    : command_(std::move(command)),
      listenHost_(std::move(listenHost)),
      token_(std::move(token)),
      idleSeconds_(idleSeconds) {}

DevicePages::~DevicePages() {
  std::lock_guard lock(mutex_);
  for (auto& [tag, child] : children_) {
    kill(child.pid, SIGTERM);
    // reap blocks in waitpid until the child has exited.
    reap(child);
  }
}

void DevicePages::reap(Child& child) {
  if (child.pid > 0) waitpid(child.pid, nullptr, 0);
  if (child.output >= 0) close(child.output);
  child = Child{};
}

int DevicePages::open(const std::string& tag) {
  std::lock_guard lock(mutex_);
  const auto running = children_.find(tag);
  if (running != children_.end()) {
    // A result of 0 means the child still runs. Any other result means it ended and has already
    // been reaped, so pid is cleared first to keep reap from waiting on it again.
    if (waitpid(running->second.pid, nullptr, WNOHANG) == 0) return running->second.port;
    // It stopped when idle: a new one.
    running->second.pid = -1;
    reap(running->second);
    children_.erase(running);
  }
  Child child = start(tag);
  children_[tag] = child;
  return child.port;
}

DevicePages::Child DevicePages::start(const std::string& tag) {
  const bool v6 = listenHost_.find(':') != std::string::npos;
  std::vector<std::string> arguments = command_;
  // Listening on port 0 lets the system pick a free port, which the child then reports on its
  // first line.
  for (const std::string& word :
       {std::string("--tag"), tag, std::string("serve"), std::string("--listen"),
        (v6 ? "[" + listenHost_ + "]" : listenHost_) + ":0", std::string("--idle-exit"),
        std::to_string(idleSeconds_)})
    arguments.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The token goes by the environment, not where every user's `ps` sees it.
  std::string tokenSetting = std::string(kServeTokenVariable) + "=" + token_;
  std::vector<char*> environment;
  // A token already in this process's environment is left out, so the child sees only this one.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind(std::string(kServeTokenVariable) + "=", 0) != 0)
      environment.push_back(*entry);
  }
  environment.push_back(tokenSetting.data());
  environment.push_back(nullptr);

  int pipeEnds[2];
  // O_CLOEXEC keeps both ends out of the child. The dup2 onto standard output makes a copy without
  // that flag, so only that copy is inherited.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("cannot start the page of " + tag);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  // The server's own signals are blocked for sigwait: the child starts
  // with none blocked and blocks its own.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  Child child;
  // argv[0] is used as the path itself, with no PATH search.
  const int failed =
      posix_spawn(&child.pid, argv[0], &actions, &attributes, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent's write end is closed so that a read returns end of file once the child closes its
  // output.
  close(pipeEnds[1]);
  child.output = pipeEnds[0];
  if (failed != 0) {
    child.pid = -1;
    reap(child);
    throw std::runtime_error("cannot start the page of " + tag + ": cannot run " + command_[0]);
  }
  // Its first line says where it listens.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kStartTime;
  // Reading stops at a newline, end of file, an error or the deadline. Bytes after the first line
  // are dropped.
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{child.output, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char bytes[512];
    const ssize_t got = read(child.output, bytes, sizeof bytes);
    if (got <= 0) break;
    line.append(bytes, static_cast<size_t>(got));
  }
  child.port = portOfOpenLine(line.substr(0, line.find('\n')));
  if (child.port == 0) {
    kill(child.pid, SIGTERM);
    reap(child);
    throw std::runtime_error("the page of " + tag + " did not start");
  }
  return child;
}

}  // namespace host::web
