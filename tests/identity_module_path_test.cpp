// The long-name walk over a reported path, with a file system that lists
// long names for short ones, and the base path.
#include <gtest/gtest.h>

#include <map>

#include "module/module_path.h"

namespace {

// The fake answers from a fixed map, keyed by each full short-name prefix, with the long name of
// that prefix's last component. It records every path it is asked, in order, so tests can check
// which lookups happened.
class FakeFileSystem : public module::FileSystemLookup {
 public:
  explicit FakeFileSystem(std::map<std::string, std::string> listed) : listed_(std::move(listed)) {}
  std::optional<std::string> listedName(const std::string& path) override {
    asked.push_back(path);
    const auto it = listed_.find(path);
    // An unlisted path counts as a failed lookup.
    if (it == listed_.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> listed_;
};

// Values are single components, not whole paths. The UNC server part "\\\\server" is never a key,
// because the walk starts at the share.
const std::map<std::string, std::string> kShortNames = {
    {"C:\\PROGRA~1", "Program Files"},
    {"C:\\PROGRA~1\\TESSAR~1", "Tessarin DTMs"},
    {"C:\\PROGRA~1\\TESSAR~1\\TSRHVP~1.DLL", "TSRHVPB152b0102M.dll"},
    {"\\\\server\\share", "share"},
    {"\\\\server\\share\\DTMS~1", "dtms long"},
    {"\\\\server\\share\\DTMS~1\\M.dll", "M.dll"},
};

TEST(LongPathName, ReplacesEveryComponentOrKeepsTheReportedPath) {
  const struct {
    const char* reported;
    const char* expected;
  } cases[] = {
      {"C:\\PROGRA~1\\TESSAR~1\\TSRHVP~1.DLL",
       "C:\\Program Files\\Tessarin DTMs\\TSRHVPB152b0102M.dll"},
      {"\\\\server\\share\\DTMS~1\\M.dll", "\\\\server\\share\\dtms long\\M.dll"},
      // A directory that cannot be looked up: the path as reported.
      {"C:\\PROGRA~1\\GONE~1\\TSRHVP~1.DLL", "C:\\PROGRA~1\\GONE~1\\TSRHVP~1.DLL"},
      {"C:\\MISSING\\M.dll", "C:\\MISSING\\M.dll"},
      // No separator after the drive or server part.
      {"M.dll", "M.dll"},
      {"C:", "C:"},
  };
  for (const auto& c : cases) {
    // A new fake for each case keeps the recorded `asked` list from running on between cases.
    FakeFileSystem fileSystem(kShortNames);
    EXPECT_EQ(module::longPathName(c.reported, fileSystem).bytes(), c.expected) << c.reported;
  }
}

TEST(LongPathName, LooksUpEachPrefixOnceAndStopsAtTheFirstMiss) {
  FakeFileSystem fileSystem(kShortNames);
  module::longPathName("C:\\PROGRA~1\\GONE~1\\X\\M.DLL", fileSystem);
  // After "GONE~1" misses, neither "X" nor "M.DLL" is asked, and the drive "C:" alone is never
  // looked up.
  EXPECT_EQ(fileSystem.asked, (std::vector<std::string>{"C:\\PROGRA~1", "C:\\PROGRA~1\\GONE~1"}));
}

TEST(BasePath, DropsOnlyTheFileNamesExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\TSRHVPB152b0102M.dll", "C:\\Program Files\\TSRHVPB152b0102M"},
      {"/opt/dd/TSRHVPB152b0102M.so", "/opt/dd/TSRHVPB152b0102M"},
      {"/opt/dd.v1/module", "/opt/dd.v1/module"},
      {"C:\\dd.v1\\module", "C:\\dd.v1\\module"},
      {"module", "module"},
      {"", ""},
  };
  // Only a dot in the last component starts an extension: "/opt/dd.v1/module" and
  // "C:\\dd.v1\\module" stay whole, and both separators end a directory.
  for (const auto& [path, base] : cases) EXPECT_EQ(module::basePathOf(path).bytes(), base) << path;
}

}  // namespace
