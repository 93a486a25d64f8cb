// Runs a shell command line (ddhost with arguments, environment, redirections)
// and captures its exit status and its output: the one way the tests run a
// program.
//
//   shell_run::Result r = shell_run::ddhost("--json info");          // out, err apart
//   shell_run::ddhost("edit x=1", {.merged = true});                  // err into out
//   shell_run::ddhost("run m", {.input = "1\n", .env = {{"K", "v"}}});
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shell_run {

struct Result {
  int status;       // exit status; -1 when the program did not exit normally
  std::string out;  // stdout (with `merged`, stderr too, in order of arrival)
  std::string err;  // stderr, empty with `merged`
};

struct Options {
  bool merged = false;                                     // stderr into stdout
  std::optional<std::string> input{};                      // stdin; /dev/null without
  std::vector<std::pair<std::string, std::string>> env{};  // set for the command
  std::string directory{};                                 // run there; "" for the current one
};

// The text as one shell word.
inline std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

namespace detail {

// A fresh empty file in the tests' temporary folder, removed with the object.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& content = "") {
    std::string pattern = std::string(P_tmpdir) + "/shell_run_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    path = pattern;
    std::ofstream(path, std::ios::binary) << content;
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

}  // namespace detail

inline Result capture(const std::string& commandLine, const Options& options = {}) {
  detail::TempFile input(options.input.value_or(""));
  detail::TempFile errors;
  std::string command;
  for (const auto& [name, value] : options.env)
    command += "export " + name + "=" + shellWord(value) + "; ";
  if (!options.directory.empty()) command += "cd " + shellWord(options.directory) + " && ";
  // The newline ends a comment the command line may close with.
  command += "(" + commandLine + "\n) <" +
             (options.input ? shellWord(input.path) : std::string("/dev/null")) +
             (options.merged ? " 2>&1" : " 2>" + shellWord(errors.path));
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "", ""};
  std::string out;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    out.append(buffer.data(), n);
  }
  const int raw = pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out, options.merged ? "" : errors.read()};
}

// The stdout and stderr of a command line, merged in order of arrival.
inline Result run(const std::string& commandLine) {
  return capture(commandLine, {.merged = true});
}

inline std::string ddhost() {
  return DD_HOST_PATH;
}

// ddhost with these arguments (shell words: quote what needs it).
inline Result ddhost(const std::string& arguments, const Options& options = {}) {
  return capture(shellWord(DD_HOST_PATH) + " " + arguments, options);
}

// A prefix that runs a command as an unprivileged user when the tests run as
// root (root may read every file, so "cannot read" needs someone else).
inline std::string asUnprivileged() {
  return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace shell_run
