// A download through the ddhost binary, with the data set in a project file
// and the device's memory in a device file: the device's write lock is what
// it was before, and every parameter edited in the data set reaches the
// device (or the download says why not).
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;
using shell_run::Result;

// One ddhost run on the case's files and what it must give.
struct Step {
  std::string arguments;
  int status;
  std::vector<std::string> outputHolds = {};  // texts of its output (with errors)
  json reportHolds = nullptr;                 // for --json: the report's values, key by key
};

// Device and project files, fresh, set up by `prepare` (which must succeed),
// then the steps in order, then what the files hold.
struct Case {
  std::string name;
  std::string prepare;
  std::vector<Step> steps;
  long deviceLock;                            // the device's lock as `read` gives it
  json projectHolds = nullptr;                // the project file's values, key by key
  std::vector<std::string> stillEdited = {};  // names the project file still marks
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

// Every key of `expected` is in `actual` with that value; arrays match
// element by element and in length.
void expectHolds(const json& actual, const json& expected, const std::string& where) {
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where << ": " << actual.dump();
    for (const auto& [key, value] : expected.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << ": no " << key << " in " << actual.dump();
      expectHolds(actual[key], value, where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where << ": " << actual.dump();
    ASSERT_EQ(actual.size(), expected.size()) << where << ": " << actual.dump(1);
    for (size_t i = 0; i < expected.size(); ++i)
      expectHolds(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(actual, expected) << where;
  }
}

class DownloadComplete : public ::testing::TestWithParam<Case> {
 protected:
  identity_test::TempDir dir;
  const std::string files =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
};

TEST_P(DownloadComplete, LeavesDeviceAndDataSetAsSaid) {
  const Case& c = GetParam();
  const Result prepared = shell_run::ddhost(files + c.prepare, {.merged = true});
  ASSERT_EQ(prepared.status, 0) << prepared.out;

  for (const Step& step : c.steps) {
    SCOPED_TRACE(step.arguments);
    const bool isJson = !step.reportHolds.is_null();
    const Result r = shell_run::ddhost(files + step.arguments, {.merged = !isJson});
    EXPECT_EQ(r.status, step.status) << r.out << r.err;
    for (const std::string& text : step.outputHolds)
      EXPECT_NE(r.out.find(text), std::string::npos) << text << "\nin:\n" << r.out;
    if (isJson) {
      const json report = json::parse(r.out, nullptr, false);
      ASSERT_TRUE(report.is_object()) << r.out << r.err;
      expectHolds(report, step.reportHolds, "report");
    }
  }

  const Result read = shell_run::ddhost(files + "--json read read_phys_write_locking");
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  const json values = json::parse(read.out, nullptr, false);
  ASSERT_TRUE(values.is_array() && !values.empty()) << read.out;
  EXPECT_EQ(values[0]["values"]["phys_write_locking"]["int"], c.deviceLock);

  const json project = json::parse(identity_test::readFile(dir.file("p.json")), nullptr, false);
  if (!c.projectHolds.is_null()) expectHolds(project, c.projectHolds, "project");
  for (const std::string& name : c.stillEdited) {
    EXPECT_NE(std::find(project["edited"].begin(), project["edited"].end(), name),
              project["edited"].end())
        << name << " not marked in " << project["edited"];
  }
}

// The write lock the device had before a download, as its report gives it.
Case lockKept(long lock) {
  const std::string code = std::to_string(lock);
  return {.name = "LeavesTheDevicesWriteLockAt" + code,
          .prepare = "write write_phys_write_locking --set phys_write_locking=" + code,
          .steps = {{.arguments = "--json download",
                     .status = 0,
                     .reportHolds = {{"writeLock", {{"before", lock}, {"after", lock}}}}}},
          .deviceLock = lock};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadComplete,
    ::testing::Values(
        lockKept(0), lockKept(5672), lockKept(41613), lockKept(47250),
        // Before the download compare shows the edits the list lacks; the
        // download writes each through its own command and the lock back,
        // and they are no longer marked, so the next download leaves them.
        Case{.name = "WritesEditedParametersTheListLeavesOut",
             .prepare = "edit --offline phys_write_locking=41613 "
                        "trans1_frequency_switch_low_hd=700 trans1_frequency_switch_high_hd=800",
             .steps = {{.arguments = "compare",
                        .status = 1,
                        .outputHolds = {"trans1_frequency_switch_low_hd"}},
                       {.arguments = "download",
                        .status = 0,
                        .outputHolds = {"edited in the data set, written each through its own "
                                        "command:\n"
                                        "  phys_write_locking = 41613\n"
                                        "  trans1_frequency_switch_low_hd = 700\n"
                                        "  trans1_frequency_switch_high_hd = 800\n",
                                        "write lock: 5672 before, 5672 after"}},
                       {.arguments = "read read_trans1_frequency_switch_low_hd "
                                     "read_trans1_frequency_switch_high_hd",
                        .status = 0,
                        .outputHolds = {"trans1_frequency_switch_low_hd = 700",
                                        "trans1_frequency_switch_high_hd = 800"}},
                       {.arguments = "compare", .status = 0}},
             .deviceLock = 5672,
             .projectHolds = {{"edited", json::array()}}},
        // Edited at a lock that opens it; the device's lock (5672) does not.
        // The data set keeps it marked, with the value the device did not take.
        Case{.name = "AnEditedParameterTheDeviceDoesNotOpenIsListedAndFails",
             .prepare = "edit --offline phys_write_locking=41613 "
                        "trans1_frequency_switch_low_hd=700 phys_write_locking=5672",
             .steps = {{.arguments = "--json download",
                        .status = 1,
                        .reportHolds = {{"notWritten",
                                         json::array({{{"name", "trans1_frequency_switch_low_hd"},
                                                       {"reason",
                                                        "read-only while "
                                                        "phys_write_locking is 5672"}}})}}}},
             .deviceLock = 5672,
             .projectHolds = {{"values", {{"trans1_frequency_switch_low_hd", {{"int", 700}}}}}},
             .stillEdited = {"trans1_frequency_switch_low_hd"}},
        // The edit actions of the write lock put back the code they
        // remembered for one the device does not know: online that is the
        // device's lock, not the data set's.
        Case{.name = "AnOnlineEditOfAnUnknownLockCodeKeepsTheDevicesLock",
             .prepare = "write write_phys_write_locking --set phys_write_locking=0",
             .steps = {{.arguments = "edit phys_write_locking=1234", .status = 0}},
             .deviceLock = 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
