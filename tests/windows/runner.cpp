/*
 * Runs the registered test cases in order, or only those whose suite appears on the command line,
 * and prints one line per test and a total. It exits 0 only if nothing failed and at least one
 * test ran.
 */
#include <cstdio>
#include <exception>
#include <set>
#include <string>

#include "tests/windows/check.h"

namespace wintest {

std::vector<TestCase>& registry() {
  static std::vector<TestCase> tests;
  return tests;
}

}  // namespace wintest

int main(int argc, char** argv) {
  const std::set<std::string> suites(argv + 1, argv + argc);
  int passed = 0;
  int failed = 0;
  for (const wintest::TestCase& test : wintest::registry()) {
    if (!suites.empty() && !suites.count(test.suite)) continue;
    try {
      test.run();
      ++passed;
      std::printf("[ OK ] %s.%s\n", test.suite, test.name);
    } catch (const std::exception& e) {
      ++failed;
      std::printf("[FAIL] %s.%s\n  %s\n", test.suite, test.name, e.what());
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 && passed > 0 ? 0 : 1;
}
