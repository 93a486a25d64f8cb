// `ddhost serve` and the command line on one project file and one device
// file: each file is the one truth, read at the start of every request and
// written at its end, so nothing one side writes is lost to the other; a
// page edit of a parameter the command line changed meanwhile is a
// conflict. Online, access and reasons hold for the device's values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "host/core/atomic_file.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"
#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

class SharedFiles : public ServerFixture {
 protected:
  void SetUp() override {
    const std::string base = ::testing::TempDir() + "shared_files_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    project = base + "_project.json";
    deviceFile = base + "_device.json";
    std::remove(project.c_str());
    std::remove(deviceFile.c_str());
    ServerFixture::SetUp();
  }
  void TearDown() override {
    ServerFixture::TearDown();
    std::remove(project.c_str());
    std::remove(deviceFile.c_str());
  }

  shell_run::Result cli(const std::string& arguments) {
    return shell_run::ddhost(
        "--project " + project + " --device-file " + deviceFile + " " + arguments,
        {.merged = true});
  }

  // The parameter view of one variable, read online.
  json online(const std::string& name) {
    const Reply r = get("/api/values?names=" + name + "&online=1");
    EXPECT_EQ(r.status, 200) << r.body;
    return r.status == 200 ? r.body["values"][0] : json();
  }
};

TEST_F(SharedFiles, CommandLineAndServerLoseNothingOfEachOther) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string n = std::to_string(round);
    // The command line writes the device and edits the project.
    ASSERT_EQ(cli("write phys_tag_desc --set phys_tag_desc=CLI-" + n).status, 0);
    ASSERT_EQ(cli("edit --offline trans1_time_delay_cover=" + std::to_string(round + 1)).status, 0);
    // The next API read sees both.
    EXPECT_EQ(online("phys_tag_desc")["device"]["text"], "CLI-" + n);
    EXPECT_EQ(online("trans1_time_delay_cover")["text"], std::to_string(round + 1));
    // The page writes the device and edits the project.
    ASSERT_EQ(put("/api/values/trans1_time_delay_free",
                  {{"value", std::to_string(round + 1)}, {"target", "device"}})
                  .status,
              200);
    ASSERT_EQ(put("/api/values/phys_descriptor", {{"value", "WEB-" + n}}).status, 200);
    // The command line sees what the page wrote, and its own writes stayed.
    const shell_run::Result read = cli("read phys_tag_desc trans1_time_delay_free");
    EXPECT_NE(read.out.find("phys_tag_desc = \"CLI-" + n + "\""), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("trans1_time_delay_free = " + std::to_string(round + 1)),
              std::string::npos)
        << read.out;
    const json saved = json::parse(identity_test::readFile(project));
    EXPECT_EQ(saved["values"]["phys_descriptor"]["string"], "WEB-" + n);
    EXPECT_EQ(saved["values"]["trans1_time_delay_cover"]["double"], round + 1.0);
  }
  // Shutting down writes nothing stale over either file.
  host->shutdown();
  const shell_run::Result read = cli("read phys_tag_desc");
  EXPECT_NE(read.out.find("phys_tag_desc = \"CLI-19\""), std::string::npos) << read.out;
}

TEST_F(SharedFiles, APageEditOfAParameterChangedOnDiskIsAConflict) {
  ASSERT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "2"}}).status, 200);
  ASSERT_EQ(cli("edit --offline trans1_time_delay_cover=3").status, 0);
  const Reply conflict = put("/api/values/trans1_time_delay_cover", {{"value", "4"}});
  ASSERT_EQ(conflict.status, 409) << conflict.body;
  ASSERT_EQ(conflict.body["conflicts"].size(), 1U) << conflict.body;
  EXPECT_EQ(conflict.body["conflicts"][0]["onDisk"], json({{"double", 3.0}}));
  EXPECT_EQ(conflict.body["conflicts"][0]["before"], json({{"double", 2.0}}));
  // The file's value stands and the page now shows it; a second try goes
  // through.
  EXPECT_EQ(json::parse(identity_test::readFile(project))["values"]["trans1_time_delay_cover"],
            json({{"double", 3.0}}));
  EXPECT_EQ(get("/api/values?names=trans1_time_delay_cover").body["values"][0]["text"], "3");
  EXPECT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "4"}}).status, 200);
  // A change on disk to another parameter is no conflict: both stay.
  ASSERT_EQ(cli("edit --offline trans1_time_delay_free=7").status, 0);
  EXPECT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "5"}}).status, 200);
  const json saved = json::parse(identity_test::readFile(project));
  EXPECT_EQ(saved["values"]["trans1_time_delay_free"], json({{"double", 7.0}}));
  EXPECT_EQ(saved["values"]["trans1_time_delay_cover"], json({{"double", 5.0}}));
}

TEST_F(SharedFiles, OnlineAccessHoldsForTheDevicesLock) {
  // The data set opens the high-density switching points, the device not.
  ASSERT_EQ(put("/api/values/phys_write_locking", {{"value", "41613"}}).status, 200);
  const json view = online("trans1_frequency_switch_low_hd");
  EXPECT_FALSE(view["writable"].get<bool>()) << view;
  EXPECT_EQ(view["reason"], "read-only while phys_write_locking is 5672") << view;
  EXPECT_TRUE(get("/api/values?names=trans1_frequency_switch_low_hd")
                  .body["values"][0]["writable"]
                  .get<bool>());
  // The command line's online table says the same.
  const shell_run::Result params = cli("--json params Tab_s_HV_sensor_data");
  EXPECT_NE(params.out.find("\"reason\": \"read-only while phys_write_locking is 5672\""),
            std::string::npos)
      << params.out;
}

TEST_F(SharedFiles, PageDownloadWritesTheEditedParametersAndKeepsTheLock) {
  ASSERT_EQ(cli("write write_phys_write_locking --set phys_write_locking=0").status, 0);
  ASSERT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "9"}}).status, 200);
  ASSERT_EQ(post("/api/transfers/download").status, 202);
  const json job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_EQ(job["result"]["writeLock"]["before"], 0) << job;
  EXPECT_EQ(job["result"]["writeLock"]["after"], 0) << job;
  const shell_run::Result read = cli("read read_phys_write_locking");
  EXPECT_NE(read.out.find("phys_write_locking = 0"), std::string::npos) << read.out;
}

// flock locks on the file as the kernel lists them: held, or waited for.
struct FlockState {
  int held = 0;
  int waiting = 0;
};
FlockState flocksOn(const std::string& path) {
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) return {};
  char id[64];
  std::snprintf(id, sizeof id, " %02x:%02x:%llu ", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  FlockState state;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find(" FLOCK ") == std::string::npos || line.find(id) == std::string::npos) continue;
    ++(line.find("->") != std::string::npos ? state.waiting : state.held);
  }
  return state;
}

// Polls until `done` holds, at most ten seconds.
bool eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Another process holds the project file's lock while it changes the file:
// the page's save waits for it (the kernel lists it waiting), writes nothing
// meanwhile, and takes in the other's change once it may go on.
TEST_F(SharedFiles, SavingWaitsWhileAnotherProcessHoldsTheProjectFile) {
  const struct {
    const char* what;
    std::function<void()> save;
  } cases[] = {
      {"an offline edit",
       [this] {
         EXPECT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "4"}}).status, 200);
       }},
      {"shutting down", [this] { host->shutdown(); }},
  };
  const std::string lockFile = project + ".lock";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(put("/api/values/phys_descriptor", {{"value", "WEB"}}).status, 200);
    // flock(1) holds the lock until its input ends.
    std::unique_ptr<FILE, int (*)(FILE*)> holder(
        popen(("exec flock -x " + shell_run::shellWord(lockFile) + " cat >/dev/null").c_str(), "w"),
        pclose);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(eventually([&] { return flocksOn(lockFile).held == 1; }))
        << "flock(1) did not take the lock";
    json changed = json::parse(identity_test::readFile(project));
    changed["values"]["trans1_time_delay_free"] = {{"double", 7.0}};
    const std::string written = changed.dump(2) + "\n";
    host::writeFileAtomically(project, written);

    std::future<void> saving = std::async(std::launch::async, c.save);
    const bool waited = eventually([&] {
      return flocksOn(lockFile).waiting == 1 ||
             saving.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    EXPECT_TRUE(waited && flocksOn(lockFile).waiting == 1) << "the save did not wait for the lock";
    EXPECT_TRUE(identity_test::readFile(project) == written)
        << "the project file was written while another process held its lock";
    holder.reset();
    saving.get();
    const json saved = json::parse(identity_test::readFile(project));
    EXPECT_EQ(saved["values"]["trans1_time_delay_free"], json({{"double", 7.0}}));
    EXPECT_EQ(saved["values"]["phys_descriptor"]["string"], "WEB");
  }
}

}  // namespace
}  // namespace web_test
