// The commissioning commands end to end through the ddhost binary: the
// project file across processes, offline edits, parameter sets, the host's
// communication menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/identity_temp_dir.h"

namespace {

struct Result {
  int status;
  std::string out;
};

Result ddhost(const std::string& arguments) {
  const std::string command = std::string(DD_HOST_PATH) + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  const int raw = pclose(pipe.release());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(CommissionCli, OfflineEditsPersistAndRefusalsSayWhy) {
  identity_test::TempDir dir;
  const std::string project = "--project " + dir.file("p.json") + " ";
  const struct {
    std::string arguments;
    int status;
    const char* shows;
  } steps[] = {
      {"edit --offline trans1_time_delay_cover=5", 0, "trans1_time_delay_cover: 0.5 -> 5"},
      {"edit --offline trans1_frequency_switch_low_hd=700", 2,
       "ddhost: trans1_frequency_switch_low_hd: read-only while phys_write_locking is 5672"},
      {"edit --offline phys_write_locking=41613 trans1_frequency_switch_low_hd=700", 0,
       "trans1_frequency_switch_low_hd: 0 -> 700"},
      {"edit --offline trans1_frequency_switch_low_ld=700", 2,
       "invalid while trans1_density_switch is 1 (>0,7 g/cm3)"},
      {"edit --offline __TSR__BusAddress=12", 0, "__TSR__BusAddress: 126 -> 12"},
      {"params Tab_s_HV_sensor_data", 0, "700 Hz"},
      {"menu __TSR__CommunicationMenu", 0, "Bus address"},
      {"info", 0, "items the host supplies"},
      {"edit --offline phys_tag_desc", 2, "ddhost: edit expects NAME=VALUE"},
  };
  for (const auto& step : steps) {
    const Result r = ddhost(project + step.arguments);
    EXPECT_EQ(r.status, step.status) << step.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(step.shows), std::string::npos) << step.arguments << "\n" << r.out;
  }
  const nlohmann::json saved = nlohmann::json::parse(identity_test::readFile(dir.file("p.json")));
  EXPECT_EQ(saved["host"]["__TSR__BusAddress"]["int"], 12);
  EXPECT_EQ(saved["values"]["trans1_frequency_switch_low_hd"]["int"], 700);

  identity_test::writeFile(dir.file("p.json"), "{\"format\": \"ddhost-project\",\n  oops}");
  const Result bad = ddhost(project + "params");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out.rfind("ddhost: " + dir.file("p.json") + ":2:", 0), 0U) << bad.out;
  EXPECT_EQ(identity_test::readFile(dir.file("p.json")),
            "{\"format\": \"ddhost-project\",\n  oops}");
}

TEST(CommissionCli, ParameterSetsRoundTripByteForByte) {
  identity_test::TempDir dir;
  const std::string first = "--project " + dir.file("first.json") + " ";
  const std::string second = "--project " + dir.file("second.json") + " ";
  ASSERT_EQ(
      ddhost(first + "edit --offline phys_tag_desc=TANK-07 trans1_time_delay_cover=2.5").status, 0);
  for (const char* extension : {".json", ".csv"}) {
    const std::string a = dir.file(std::string("a") + extension);
    const std::string b = dir.file(std::string("b") + extension);
    EXPECT_EQ(ddhost(first + "export " + a).status, 0);
    EXPECT_EQ(ddhost(second + "import " + a).status, 0);
    EXPECT_EQ(ddhost(second + "export " + b).status, 0);
    EXPECT_EQ(identity_test::readFile(a), identity_test::readFile(b)) << extension;
  }
  identity_test::writeFile(
      dir.file("bad.csv"),
      "name,type,value\nphys_tag_desc,string,\"X\"\nfunc1_DI_target_mode,int,3\n");
  const Result refused = ddhost(second + "import " + dir.file("bad.csv"));
  EXPECT_EQ(refused.status, 2) << refused.out;
  EXPECT_NE(refused.out.find("line 3"), std::string::npos) << refused.out;
  const nlohmann::json kept =
      nlohmann::json::parse(identity_test::readFile(dir.file("second.json")));
  EXPECT_EQ(kept["values"]["phys_tag_desc"]["string"], "TANK-07");
}

}  // namespace

namespace {

// The acceptance walk on the simulated device, one project and one device
// file across processes.
TEST(CommissionCli, EditCompareDownloadUploadOnTheDevice) {
  identity_test::TempDir dir;
  const std::string both =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
  const struct {
    std::string arguments;
    int status;
    const char* shows;
  } steps[] = {
      {"edit phys_tag_desc=TANK-07", 0, "write_phys_tag_desc: phys_tag_desc = \"TANK-07\""},
      {"compare", 0, "0 of 16 parameters differ"},
      {"edit --offline trans1_time_delay_cover=5", 0, "0.5 -> 5"},
      {"compare", 1, "1 of 16 parameters differ"},
      {"download", 0, "post_write_upload_variables -> 0"},
      {"compare", 0, "0 of 16 parameters differ"},
      {"edit trans1_frequency_switch_low_hd=700", 2, "read-only while phys_write_locking is 5672"},
      {"edit phys_write_locking=41613 trans1_frequency_switch_low_hd=700", 0,
       "action    method_phys_write_locking_check -> 0"},
      {"edit trans1_frequency_switch_low_ld=700", 2, "invalid while trans1_density_switch is 1"},
  };
  for (const auto& step : steps) {
    const Result r = ddhost(both + step.arguments);
    EXPECT_EQ(r.status, step.status) << step.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(step.shows), std::string::npos) << step.arguments << "\n" << r.out;
  }
  const Result differs = ddhost("--json --project " + dir.file("q.json") + " --device-file " +
                                dir.file("d.json") + " compare");
  EXPECT_EQ(differs.status, 1);  // a fresh data set against the edited device
  const nlohmann::json rows = nlohmann::json::parse(differs.out);
  for (const auto& row : rows) {
    if (row["name"] == "phys_tag_desc") {
      EXPECT_TRUE(row["differs"].get<bool>());
    }
  }

  // upload on a fresh project takes the device's values of the upload list.
  const std::string fresh =
      "--project " + dir.file("fresh.json") + " --device-file " + dir.file("d.json") + " ";
  const Result up = ddhost("--json " + fresh + "upload");
  ASSERT_EQ(up.status, 0) << up.out;
  EXPECT_EQ(nlohmann::json::parse(up.out)["moved"].size(), 43U);
  const nlohmann::json saved =
      nlohmann::json::parse(identity_test::readFile(dir.file("fresh.json")));
  EXPECT_EQ(saved["values"]["phys_tag_desc"]["string"], "TANK-07");
  EXPECT_EQ(saved["values"]["trans1_frequency_switch_low_hd"]["int"], 700);
  EXPECT_EQ(ddhost(fresh + "compare").status, 0);
}

}  // namespace
