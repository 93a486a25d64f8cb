// A download through the ddhost binary, with the data set in a project file
// and the device's memory in a device file: the device's write lock is what
// it was before, and every parameter edited in the data set reaches the
// device (or the download says why not).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;
using shell_run::Result;

Result ddhost(const std::string& arguments) {
  return shell_run::ddhost(arguments, {.merged = true});
}

// The device's lock as `read` gives it.
long deviceLock(const std::string& files) {
  const Result r = shell_run::ddhost(files + "--json read read_phys_write_locking");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const json read = json::parse(r.out, nullptr, false);
  if (!read.is_array() || read.empty()) return -1;
  return read[0]["values"]["phys_write_locking"]["int"].get<long>();
}

TEST(DownloadComplete, LeavesTheDevicesWriteLockAsItWas) {
  for (const long lock : {0L, 5672L, 41613L, 47250L}) {
    SCOPED_TRACE(lock);
    identity_test::TempDir dir;
    const std::string files =
        "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
    ASSERT_EQ(ddhost(files + "write write_phys_write_locking --set phys_write_locking=" +
                     std::to_string(lock))
                  .status,
              0);
    const Result download = shell_run::ddhost(files + "--json download");
    const json report = json::parse(download.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << download.out << download.err;
    EXPECT_EQ(report["writeLock"]["before"], lock);
    EXPECT_EQ(report["writeLock"]["after"], lock);
    EXPECT_EQ(deviceLock(files), lock);
  }
}

TEST(DownloadComplete, WritesEditedParametersTheListLeavesOut) {
  identity_test::TempDir dir;
  const std::string files =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
  ASSERT_EQ(ddhost(files + "edit --offline phys_write_locking=41613 "
                           "trans1_frequency_switch_low_hd=700 trans1_frequency_switch_high_hd=800")
                .status,
            0);
  // Before the download compare shows the edits the list lacks.
  const Result before = ddhost(files + "compare");
  EXPECT_EQ(before.status, 1) << before.out;
  EXPECT_NE(before.out.find("trans1_frequency_switch_low_hd"), std::string::npos) << before.out;

  const Result download = ddhost(files + "download");
  EXPECT_EQ(download.status, 0) << download.out;
  EXPECT_NE(download.out.find("edited in the data set, written each through its own command:\n"
                              "  phys_write_locking = 41613\n"
                              "  trans1_frequency_switch_low_hd = 700\n"
                              "  trans1_frequency_switch_high_hd = 800\n"),
            std::string::npos)
      << download.out;
  EXPECT_NE(download.out.find("write lock: 5672 before, 5672 after"), std::string::npos)
      << download.out;
  EXPECT_EQ(deviceLock(files), 5672);
  const Result read = ddhost(
      files + "read read_trans1_frequency_switch_low_hd read_trans1_frequency_switch_high_hd");
  EXPECT_NE(read.out.find("trans1_frequency_switch_low_hd = 700"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("trans1_frequency_switch_high_hd = 800"), std::string::npos) << read.out;
  // Written: no longer marked, the next download does not write them again.
  const json project = json::parse(identity_test::readFile(dir.file("p.json")));
  EXPECT_EQ(project["edited"], json::array()) << project["edited"];
  const Result after = ddhost(files + "compare");
  EXPECT_EQ(after.status, 0) << after.out;
}

TEST(DownloadComplete, AnEditedParameterTheDeviceDoesNotOpenIsListedAndFails) {
  identity_test::TempDir dir;
  const std::string files =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
  // Edited at a lock that opens them; the device's lock (5672) does not.
  ASSERT_EQ(ddhost(files + "edit --offline phys_write_locking=41613 "
                           "trans1_frequency_switch_low_hd=700 phys_write_locking=5672")
                .status,
            0);
  const Result download = shell_run::ddhost(files + "--json download");
  EXPECT_EQ(download.status, 1) << download.out << download.err;
  const json report = json::parse(download.out, nullptr, false);
  ASSERT_TRUE(report.is_object()) << download.out;
  ASSERT_EQ(report["notWritten"].size(), 1U) << report.dump(1);
  EXPECT_EQ(report["notWritten"][0]["name"], "trans1_frequency_switch_low_hd");
  EXPECT_EQ(report["notWritten"][0]["reason"], "read-only while phys_write_locking is 5672");
  // Still marked: the data set keeps what the device did not take.
  const json project = json::parse(identity_test::readFile(dir.file("p.json")));
  EXPECT_NE(std::find(project["edited"].begin(), project["edited"].end(),
                      "trans1_frequency_switch_low_hd"),
            project["edited"].end());
  EXPECT_EQ(project["values"]["trans1_frequency_switch_low_hd"]["int"], 700);
}

// The edit actions of the write lock put back the code they remembered for
// one the device does not know: online that is the device's lock, not the
// data set's.
TEST(DownloadComplete, AnOnlineEditOfAnUnknownLockCodeKeepsTheDevicesLock) {
  identity_test::TempDir dir;
  const std::string files =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
  ASSERT_EQ(ddhost(files + "write write_phys_write_locking --set phys_write_locking=0").status, 0);
  const Result edit = ddhost(files + "edit phys_write_locking=1234");
  EXPECT_EQ(edit.status, 0) << edit.out;
  EXPECT_EQ(deviceLock(files), 0);
}

}  // namespace
