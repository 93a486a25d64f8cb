// A small runner for the tests that run under Wine (GoogleTest is not built
// for the cross targets). Tests register under a suite name; the program runs
// the suites named on its command line, or all of them, and ends with
// "N passed, N failed". A failed check reports and ends its test.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace wintest {

struct TestCase {
  const char* suite;
  const char* name;
  void (*run)();
};

std::vector<TestCase>& registry();

struct Registrar {
  Registrar(const char* suite, const char* name, void (*run)()) {
    registry().push_back({suite, name, run});
  }
};

class CheckFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class Left, class Right>
void checkEqual(const Left& left, const Right& right, const char* leftText, const char* rightText,
                const char* file, int line) {
  if (left == right) return;
  std::ostringstream message;
  message << file << ":" << line << ": " << leftText << " == " << rightText << "\n    got      "
          << left << "\n    expected " << right;
  throw CheckFailed(message.str());
}

inline void check(bool condition, const char* text, const char* file, int line) {
  if (condition) return;
  std::ostringstream message;
  message << file << ":" << line << ": " << text;
  throw CheckFailed(message.str());
}

}  // namespace wintest

#define WIN_TEST(suite, name)                                                                 \
  static void suite##_##name();                                                               \
  static const wintest::Registrar suite##_##name##_registrar(#suite, #name, &suite##_##name); \
  static void suite##_##name()

#define CHECK(condition) wintest::check((condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(left, right) \
  wintest::checkEqual((left), (right), #left, #right, __FILE__, __LINE__)
