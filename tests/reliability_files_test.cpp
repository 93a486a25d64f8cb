// The host's files and inputs lose nothing: numbers and texts as the docs
// say, values checked wherever they come from, state and registry files
// written whole and only over regular files, failed output reported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ddlib/variant.h"
#include "ddsdk/regedit4.h"
#include "support/identity_temp_dir.h"
#include "support/shell_run.h"

namespace {

using identity_test::readFile;
using identity_test::TempDir;
using identity_test::writeFile;
using shell_run::ddhost;
using shell_run::run;

const char* kRevision = " run GetNumericSoftwareRevision";

bool isOneErrorLine(const std::string& out) {
  return out.rfind("ddhost: ", 0) == 0 && out.find('\n') == out.size() - 1;
}

// Values from the command line: the number and text rules and the checks.
TEST(ReliabilityInput, CommandLineValuesFollowTheRulesAndTheChecks) {
  struct Case {
    std::string arguments;
    int status;
    std::string shown;  // in stdout on success, in the error otherwise
  };
  const Case cases[] = {
      // Overlong forms would smuggle a NUL and a '|' in.
      {"--set \"phys_tag_desc=$(printf 'a\\300\\200b\\301\\274de\\301\\274')\" show phys_tag_desc",
       2, "no valid UTF-8"},
      // --edit is checked for range and sign like --set.
      {std::string("run method_phys_factory_reset_device_specific --edit phys_factory_reset=-1"), 2,
       "phys_factory_reset: -1 is outside 0..65535"},
      {"run method_phys_factory_reset_device_specific --edit phys_factory_reset=99999", 2,
       "99999 is outside 0..65535"},
      // --set stands for what a device holds: kept when the type holds it.
      {"--set trans1_frequency_switch_low_ld=5000 show trans1_frequency_switch_low_ld", 0,
       "value: 5000 (outside 0..1500)"},
      {"--set trans1_frequency_switch_low_ld=70000 show trans1_frequency_switch_low_ld", 2,
       "trans1_frequency_switch_low_ld: 70000 does not fit the type (0..65535)"},
      {"--set func1_DI_target_mode=MANUAL show func1_DI_target_mode", 2,
       "func1_DI_target_mode: 'MANUAL' is none of AUTO (8), MAN (16), Out of Service (O/S) (128)"},
  };
  for (const Case& c : cases) {
    const auto r = run(ddhost() + " " + c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.arguments << "\n" << r.out;
    if (c.status != 0) {
      EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
    }
  }
}

// What --set stores, seen in the state file the run saves.
TEST(ReliabilityInput, CommandLineNumbersAreDecimalOrHexNeverOctal) {
  TempDir dir;
  const std::pair<std::string, int> cases[] = {
      {"phys_write_locking=05672", 5672},
      {"phys_write_locking=08", 8},
      {"phys_write_locking=0x1628", 5672},
      {"func1_DI_target_mode=man", 16},
  };
  for (const auto& [assignment, expected] : cases) {
    const std::string path = dir.file("s.json");
    std::filesystem::remove(path);
    const auto r = run(ddhost() + kRevision + " --state " + path + " --set " + assignment);
    ASSERT_EQ(r.status, 0) << assignment << "\n" << r.out;
    const nlohmann::json state = nlohmann::json::parse(readFile(path));
    const std::string name = assignment.substr(0, assignment.find('='));
    EXPECT_EQ(state["values"][name], (nlohmann::json{{"int", expected}})) << assignment;
  }
}

// State files with values of the wrong kind or beyond every type, and paths
// that are no state file: refused with status 2, the file left as it was.
TEST(ReliabilityInput, StateFilesThatAreNoStateAreRefusedAndKept) {
  TempDir dir;
  const std::string unsignedByte = "trans1_blk_reserve";
  const std::string cases[] = {
      R"({"values": {")" + unsignedByte + R"(": {"double": 1e308}}})",
      R"({"values": {"phys_factory_reset": {"int": 18446744073709551615}}})",
      R"({"values": {"phys_factory_reset": {"string": "5"}}})",
      R"({"values": {"phys_factory_reset": {"bool": true}}})",
      R"({"values": {"phys_factory_reset": {"int": -1}}})",
      R"({"values": {"phys_factory_reset": {"double": 1e400}}})",
      R"({"values": {"phys_tag_desc": {"string": "0123456789012345678901234567890123"}}})",
      "{\"values\": {\n  \"phys_tag_desc\": {\"string\": \"x\"},\n  oops}}",
  };
  for (const std::string& content : cases) {
    const std::string path = dir.file("s.json");
    writeFile(path, content);
    const auto r = run(ddhost() + kRevision + " --state " + path);
    EXPECT_EQ(r.status, 2) << content << "\n" << r.out;
    EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
    EXPECT_EQ(r.out.find("json.exception"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(path), content);
  }
  // The parse error names the file, line and column.
  const auto r = run(ddhost() + kRevision + " --state " + dir.file("s.json"));
  EXPECT_NE(r.out.find(dir.file("s.json") + ":3:3: "), std::string::npos) << r.out;
}

TEST(ReliabilityInput, StatePathsThatAreNoRegularFileAreRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const char* name : {"folder", "fifo"}) {
    const auto r = run(ddhost() + kRevision + " --state " + dir.file(name));
    EXPECT_EQ(r.status, 2) << name << ": " << r.out;
    EXPECT_NE(r.out.find("is no regular file"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
}

TEST(ReliabilityInput, UnreadableStateFileIsRefusedNotReplaced) {
  TempDir dir;
  chmod(dir.path().c_str(), 0777);
  const std::string path = dir.file("s.json");
  writeFile(path, R"({"values": {}})");
  chmod(path.c_str(), 0222);  // may be written, not read
  const auto r = run(shell_run::asUnprivileged() + ddhost() + kRevision + " --state " + path);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("cannot read " + path), std::string::npos) << r.out;
  EXPECT_EQ(readFile(path), R"({"values": {}})");
}

TEST(ReliabilityFiles, SaveKeepsBitsFollowsLinksAndIgnoresPlantedTemporaries) {
  TempDir dir;
  const std::string real = dir.file("real.json");
  const std::string link = dir.file("s.json");
  ASSERT_EQ(run(ddhost() + kRevision + " --state " + real).status, 0);
  chmod(real.c_str(), 0600);
  std::filesystem::create_symlink(real, link);
  // A planted link where a fixed temporary name would be.
  writeFile(dir.file("victim"), "keep");
  std::filesystem::create_symlink(dir.file("victim"), link + ".tmp");
  std::filesystem::create_symlink(dir.file("victim"), real + ".tmp");

  const auto r = run(ddhost() + kRevision + " --state " + link + " --set phys_write_locking=2457");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(dir.file("victim")), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(readFile(real).find("2457"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // Nothing but the file, its lock, the planted links and the victim.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 6u);
}

TEST(ReliabilityFiles, ParallelRunsOnOneStateFileNeverCorruptIt) {
  TempDir dir;
  const std::string path = dir.file("cc.json");
  for (int round = 0; round < 10; ++round) {
    const auto r = run("for i in $(seq 20); do " + ddhost() + kRevision + " --state " + path +
                       " --set phys_write_locking=$i >/dev/null & done; wait");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = nlohmann::json::parse(readFile(path), nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << "round " << round;
    EXPECT_TRUE(state["values"].contains("phys_write_locking"));
    EXPECT_TRUE(state["device"].contains("records"));  // the device's memory as records
  }
}

TEST(ReliabilityFiles, FailedOutputIsNoSuccess) {
  TempDir dir;
  struct Case {
    std::string arguments;
    int status;
  };
  const Case cases[] = {
      {"--json dump > /dev/full", 1},
      {"--trace /dev/full info > /dev/null", 1},
      {"--trace " + dir.file("no/such/folder") + " info > /dev/null", 2},
  };
  for (const Case& c : cases) {
    const auto r = run(ddhost() + " " + c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
  }
}

TEST(ReliabilityFiles, TruncatedModuleIsRefusedNotLoaded) {
  TempDir dir;
  const std::string module = readFile(DD_MODULE_PATH);
  for (const size_t size :
       {size_t{0}, size_t{64}, size_t{4096}, module.size() / 2, module.size() - 1}) {
    const std::string path = dir.file("cut.so");
    writeFile(path, module.substr(0, size));
    const auto r = run(ddhost() + " --module " + path + " info");
    EXPECT_EQ(r.status, 2) << size << ": " << r.out;
    EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
  }
}

TEST(ReliabilityValues, RealsBeyondALongReadAsItsEnds) {
  EXPECT_EQ(CDDCommonVariant(1e308).getLong(), LONG_MAX);
  EXPECT_EQ(CDDCommonVariant(-1e308).getLong(), LONG_MIN);
  EXPECT_EQ(CDDCommonVariant(1e308).getInt(), INT_MAX);
  EXPECT_EQ(CDDCommonVariant(std::nan("")).getLong(), 0);
  EXPECT_EQ(CDDCommonVariant(-2.75).getLong(), -2);
}

}  // namespace
