// ddhost's outputs byte for byte against tests/golden/: the item dump, the
// catalogue with its trace, the online menu tree and the parameter table
// (online, and offline in German). A faster host must print
// exactly what the slower one did.
//
// When an output is meant to change (a new key, a fixed text), regenerate the
// files deliberately with `make golden` (tests/golden/update.sh BUILD_DIR)
// and review the diff before committing it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using identity_test::readFile;

const std::string kGoldenDir = std::string(DD_SOURCE_DIR) + "/tests/golden";

struct GoldenCase {
  std::string file;
  std::string stream;  // "stdout" or "stderr"
  std::string arguments;
};

std::vector<GoldenCase> goldenCases() {
  std::ifstream in(kGoldenDir + "/cases");
  std::vector<GoldenCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    GoldenCase c;
    words >> c.file >> c.stream;
    std::getline(words >> std::ws, c.arguments);
    cases.push_back(c);
  }
  return cases;
}

// The build directory as the golden files write it.
std::string withPlaceholder(std::string text) {
  const std::string build = DD_BINARY_DIR;
  for (size_t at = text.find(build); at != std::string::npos; at = text.find(build, at)) {
    text.replace(at, build.size(), "@BUILD_DIR@");
  }
  return text;
}

// One stream of a ddhost run; the other goes to /dev/null.
std::string capture(const GoldenCase& c, int& status) {
  const shell_run::Result ran = shell_run::ddhost(c.arguments);
  status = ran.status;
  return c.stream == "stderr" ? ran.err : ran.out;
}

// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, le));
    const bool moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "texts differ only in a final newline";
    if (le != la || moreE != moreA) {
      return "line " + std::to_string(line) + ":\n  golden: " + (moreE ? le : "<end>") +
             "\n  now:    " + (moreA ? la : "<end>");
    }
  }
}

TEST(GoldenOutputTest, DdhostPrintsTheGoldenBytes) {
  const std::vector<GoldenCase> cases = goldenCases();
  ASSERT_EQ(cases.size(), 6u) << "tests/golden/cases unreadable";
  for (const GoldenCase& c : cases) {
    int status = -1;
    const std::string actual = withPlaceholder(capture(c, status));
    const std::string expected = readFile(kGoldenDir + "/" + c.file);
    EXPECT_EQ(status, 0) << c.arguments;
    ASSERT_FALSE(expected.empty()) << c.file;
    if (actual != expected) {
      ADD_FAILURE() << "ddhost " << c.arguments << " (" << c.stream << ") differs from " << c.file
                    << ", " << firstDifference(expected, actual)
                    << "\n(if the change is intended: make golden, then review the diff)";
    }
  }
}

}  // namespace
