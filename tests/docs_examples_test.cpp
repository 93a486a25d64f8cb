// The examples of README.md and docs/ddhost.md work as shown. Each ```console
// block is a session in a fresh folder: its `$ ` lines run in order (a
// `# exit N` comment gives the status, else 0), and the lines under a command
// are its output (stdout and stderr as they arrive): line for line, where
// `...` alone stands for any lines and a line ending in ` ...` for any line
// that starts with what comes before.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace docs_examples_test {
namespace {

struct Example {
  std::string command;
  int status = 0;
  std::vector<std::string> output{};  // empty: not shown
};

struct Session {
  std::string where;  // file:line of the block
  std::vector<Example> examples;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.push_back(line);
  }
  return lines;
}

bool isCommandLine(const std::string& line) {
  static const std::regex command(R"(^    (\$ |(build/)?ddhost (?!\[)))");
  return std::regex_search(line, command);
}

// The console blocks of a document; an example command outside one fails.
std::vector<Session> sessionsOf(const std::string& document) {
  const std::vector<std::string> lines =
      linesOf(identity_test::readFile(std::string(DD_SOURCE_DIR) + "/" + document));
  std::vector<Session> sessions;
  bool inConsole = false;
  bool inOtherFence = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = document + ":" + std::to_string(i + 1);
    if (!inOtherFence && line == "```console") {
      inConsole = true;
      sessions.push_back({where, {}});
    } else if (line.rfind("```", 0) == 0) {
      if (inConsole) {
        inConsole = false;
      } else {
        inOtherFence = !inOtherFence;
      }
    } else if (inConsole && line.rfind("$ ", 0) == 0) {
      Example example{line.substr(2)};
      std::smatch status;
      if (std::regex_search(example.command, status, std::regex(R"(#\s*exit (\d+))"))) {
        example.status = std::stoi(status[1]);
      }
      sessions.back().examples.push_back(example);
    } else if (inConsole) {
      EXPECT_FALSE(sessions.back().examples.empty()) << where << ": output before a command";
      if (!sessions.back().examples.empty()) sessions.back().examples.back().output.push_back(line);
    } else {
      EXPECT_FALSE(isCommandLine(line)) << where << ": example outside a console block: " << line;
    }
  }
  return sessions;
}

bool lineMatches(const std::string& expected, const std::string& actual) {
  const std::string ellipsis = " ...";
  if (expected.size() > ellipsis.size() &&
      expected.compare(expected.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
    return actual.rfind(expected.substr(0, expected.size() - ellipsis.size()), 0) == 0;
  }
  return expected == actual;
}

// Whether the output shows as the example does; `...` skips any lines.
bool outputMatches(const std::vector<std::string>& expected, size_t e,
                   const std::vector<std::string>& actual, size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (size_t skip = a; skip <= actual.size(); ++skip) {
      if (outputMatches(expected, e + 1, actual, skip)) return true;
    }
    return false;
  }
  return a < actual.size() && lineMatches(expected[e], actual[a]) &&
         outputMatches(expected, e + 1, actual, a + 1);
}

// The shown output without the blank lines at its end.
std::vector<std::string> shown(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void runSessions(const std::string& document, size_t atLeast) {
  const std::vector<Session> sessions = sessionsOf(document);
  size_t commands = 0;
  for (const Session& session : sessions) {
    // A fresh folder: `ddhost` and `build/ddhost` are the built host, the
    // registry a file of the folder's own.
    identity_test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "build");
    std::filesystem::create_symlink(DD_HOST_PATH, dir.path() / "build" / "ddhost");
    const std::string path = (dir.path() / "build").string() + ":" + std::getenv("PATH");
    for (const Example& example : session.examples) {
      ++commands;
      const shell_run::Result ran = shell_run::capture(
          example.command, {.merged = true,
                            .env = {{"PATH", path}, {"DD_REGISTRY_FILE", dir.file("machine.reg")}},
                            .directory = dir.path().string()});
      EXPECT_EQ(ran.status, example.status) << session.where << ": $ " << example.command << "\n"
                                            << ran.out;
      const std::vector<std::string> expected = shown(example.output);
      if (!expected.empty()) {
        EXPECT_TRUE(outputMatches(expected, 0, shown(linesOf(ran.out)), 0))
            << session.where << ": $ " << example.command << "\nshown:\n"
            <<
            [&] {
              std::string text;
              for (const std::string& line : expected) text += line + "\n";
              return text;
            }()
            << "printed:\n"
            << ran.out;
      }
    }
  }
  EXPECT_GE(commands, atLeast) << document << ": examples not found";
}

TEST(DocsExamples, ReadmeWorksAsShown) {
  runSessions("README.md", 1);
}

TEST(DocsExamples, DdhostManualWorksAsShown) {
  runSessions("docs/ddhost.md", 20);
}

TEST(DocsExamples, PlantManualWorksAsShown) {
  runSessions("docs/plant.md", 8);
}

}  // namespace
}  // namespace docs_examples_test
