// `ddhost serve` on the command line: listen addresses it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Ran {
  int status;
  std::string err;
};

Ran serve(const std::string& arguments) {
  const std::string command =
      std::string(DD_HOST_PATH) + " serve " + arguments + " </dev/null 2>&1 >/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string err;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) err += buffer.data();
  const int raw = pclose(pipe.release());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

TEST(WebServeCli, RefusesListenAddressesItCannotUse) {
  for (const char* listen : {"nonsense", "127.0.0.1:99999", "127.0.0.1:http", "192.0.2.1:8765"}) {
    const Ran ran = serve(std::string("--listen ") + listen);
    EXPECT_EQ(ran.status, 2) << listen;
    EXPECT_EQ(ran.err.rfind("ddhost: ", 0), 0u) << listen << ": " << ran.err;
  }
}

TEST(WebServeCli, RefusesAProjectFileThatIsNoProject) {
  const std::string project = ::testing::TempDir() + "web_serve_bad_project.json";
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(project.c_str(), "w"), fclose);
  fputs("{not json", file.get());
  file.reset();
  const Ran ran = serve("--listen 127.0.0.1:0 --project " + project);
  EXPECT_EQ(ran.status, 2) << ran.err;
  std::remove(project.c_str());
}

}  // namespace
