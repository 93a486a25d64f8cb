// `ddhost serve` on the command line: listen addresses it refuses, the
// loopback default, and SIGINT/SIGTERM ending it with the project saved.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/shell_run.h"

namespace {

// The outcome of one command line: its exit status, or -1 when it did not exit by itself, and
// everything it wrote to stderr.
struct Ran {
  int status;
  std::string err;
};

// A command line's exit status and what it wrote to stderr.
Ran run(const std::string& commandLine) {
  // The redirections apply left to right: stderr goes to the pipe first, and then stdout goes to
  // /dev/null, so the pipe carries only stderr. Stdin from /dev/null keeps the child from waiting
  // on the terminal.
  const std::string command = commandLine + " </dev/null 2>&1 >/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string err;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) err += buffer.data();
  // release() passes the stream to this pclose so the unique_ptr does not close it a second time.
  // The wait status pclose returns is what WIFEXITED and WEXITSTATUS decode.
  const int raw = pclose(pipe.release());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

// The arguments are appended unquoted, so each one must be a single shell word.
Ran serve(const std::string& arguments) {
  return run(std::string(DD_HOST_PATH) + " serve " + arguments);
}

TEST(WebServeCli, RefusesListenAddressesItCannotUse) {
  // Each address must be refused with status 2: text without a port, a port above 65535, a service
  // name where a number belongs, and an address from a range reserved for documentation that no
  // local interface is expected to carry.
  for (const char* listen : {"nonsense", "127.0.0.1:99999", "127.0.0.1:http", "192.0.2.1:8765"}) {
    const Ran ran = serve(std::string("--listen ") + listen);
    EXPECT_EQ(ran.status, 2) << listen;
    // rfind with position 0 only tests whether stderr begins with "ddhost: ".
    EXPECT_EQ(ran.err.rfind("ddhost: ", 0), 0u) << listen << ": " << ran.err;
  }
}

TEST(WebServeCli, RefusesAProjectFileThatIsNoProject) {
  const std::string project = ::testing::TempDir() + "web_serve_bad_project.json";
  // reset() closes the file and flushes the broken text before serve reads it.
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(project.c_str(), "w"), fclose);
  fputs("{not json", file.get());
  file.reset();
  // Port 0 lets the system pick any free port, so only the project file can cause the refusal.
  const Ran ran = serve("--listen 127.0.0.1:0 --project " + project);
  EXPECT_EQ(ran.status, 2) << ran.err;
  std::remove(project.c_str());
}

// The server lives in ddhost_serve.so beside ddhost; a ddhost without it
// says so in one line and fails, and every other command still runs.
TEST(WebServeCli, SaysSoWhenItsServerLibraryIsMissing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "ddhost_without_server";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path built = fs::path(DD_HOST_PATH).parent_path();
  // Only the executable and a link to the one library it is given land here, so the server library
  // expected beside ddhost is absent.
  fs::copy_file(DD_HOST_PATH, dir / "ddhost");
  fs::create_symlink(built / "libTSRPBE15StdLibCOM.so", dir / "libTSRPBE15StdLibCOM.so");
  const std::string host = (dir / "ddhost").string() + " --module " + DD_MODULE_PATH;

  const Ran ran = run(host + " serve --listen 127.0.0.1:0");
  // Status 1, where refused arguments give 2.
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.err.rfind("ddhost: cannot load the web server ", 0), 0u) << ran.err;
  // A command that does not serve must still run without the server library.
  EXPECT_EQ(run(host + " info").status, 0);
  fs::remove_all(dir);
}

// A `ddhost serve` process and the address it printed.
class ServeProcess {
 public:
  // If pipe() fails, pid_ stays -1, host, port and token stay empty, and the destructor does
  // nothing, so the test fails on its own checks.
  explicit ServeProcess(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child's stdout becomes the pipe's write end. _exit(127) ends a child whose execv
      // failed without running the parent's destructors or exit handlers.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv{const_cast<char*>(DD_HOST_PATH)};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(DD_HOST_PATH, argv.data());
      _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child closes stdout, instead
    // of blocking forever.
    close(out[1]);
    std::string printed;
    char c;
    // The first line names the address: "ddhost serve: open http://...".
    while (read(out[0], &c, 1) == 1 && c != '\n') printed += c;
    close(out[0]);
    std::smatch found;
    if (std::regex_search(printed, found, std::regex(R"(http://([^:/]+):(\d+)/\?token=(\w+))"))) {
      host = found[1];
      port = std::stoi(found[2]);
      token = found[3];
    }
  }
  // A server that stop() has not ended is killed and reaped, so no process outlives the test.
  ~ServeProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status after `signal`, -1 when it did not exit by itself.
  int stop(int signal) {
    kill(pid_, signal);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    ended_ = true;
    // A process ended by the signal itself gives -1. Only a server that catches the signal and
    // exits with status 0 yields 0.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::string host;
  int port = 0;
  std::string token;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(WebServeCli, ListensOnLoopbackAndSavesTheProjectOnSigintAndSigterm) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string project =
        ::testing::TempDir() + "web_serve_signal_" + std::to_string(signal) + ".json";
    std::remove(project.c_str());
    // ":0" names no host, so the printed address shows the default that serve chose.
    ServeProcess serve({"serve", "--listen", ":0", "--project", project});
    ASSERT_EQ(serve.host, "127.0.0.1");
    httplib::Client client(serve.host, serve.port);
    const auto edited =
        client.Put("/api/values/phys_tag_desc", {{"X-DDHost-Token", serve.token}},
                   R"({"value": "SIGNAL-)" + std::to_string(signal) + "\"}", "application/json");
    ASSERT_TRUE(edited);
    ASSERT_EQ(edited->status, 200) << edited->body;
    // The server does not shut other runs out of the project meanwhile.
    const shell_run::Result other =
        shell_run::run("timeout 60 " + shell_run::ddhost() + " --project " + project +
                       " edit --offline " + "trans1_time_delay_cover=4 >/dev/null");
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_EQ(serve.stop(signal), 0);
    std::ifstream saved(project);
    std::stringstream text;
    text << saved.rdbuf();
    // With no callback and exceptions off, unparsable text becomes a discarded value, so the check
    // below fails instead of throwing.
    const auto file = nlohmann::json::parse(text.str(), nullptr, false);
    EXPECT_EQ(file["values"]["phys_tag_desc"]["string"], "SIGNAL-" + std::to_string(signal))
        << text.str();
    std::remove(project.c_str());
  }
}

}  // namespace
