// The commissioning commands end to end through the ddhost binary: the
// project file across processes, offline edits, parameter sets, the host's
// communication menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using shell_run::Result;

// stdout and stderr in one, as a person sees them.
Result ddhost(const std::string& arguments) {
  // merged puts stderr into out, so refusal messages starting with "ddhost:" can be matched
  // together with normal output.
  return shell_run::ddhost(arguments, {.merged = true});
}

// Each step is a separate ddhost process sharing one project file, so a step sees only what
// earlier steps saved. Status 2 marks a refusal or a usage error, and shows is a substring
// expected in the merged output. The third step sets the lock and then the frequency in one run,
// and the frequency is accepted because the lock change comes first.
TEST(CommissionCli, OfflineEditsPersistAndRefusalsSayWhy) {
  identity_test::TempDir dir;
  // The trailing space lets each step's arguments be appended directly.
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
  // The saved project keeps host settings under "host" and device values under "values". Each
  // entry is a one-key object whose key is the value's type.
  const nlohmann::json saved = nlohmann::json::parse(identity_test::readFile(dir.file("p.json")));
  EXPECT_EQ(saved["host"]["__TSR__BusAddress"]["int"], 12);
  EXPECT_EQ(saved["values"]["trans1_frequency_switch_low_hd"]["int"], 700);

  // The written file has a JSON syntax error on its second line. The run must fail with status 2
  // and a message that begins with the path and ":2:". The file must also stay exactly as written,
  // so a failed load never rewrites it.
  identity_test::writeFile(dir.file("p.json"), "{\"format\": \"ddhost-project\",\n  oops}");
  const Result bad = ddhost(project + "params");
  EXPECT_EQ(bad.status, 2);
  // rfind(text, 0) == 0 means the output begins with the path and line.
  EXPECT_EQ(bad.out.rfind("ddhost: " + dir.file("p.json") + ":2:", 0), 0U) << bad.out;
  EXPECT_EQ(identity_test::readFile(dir.file("p.json")),
            "{\"format\": \"ddhost-project\",\n  oops}");
}

// For each format, chosen by the extension, the first project is exported, imported into the
// second, and the second exported again. The two exported files must be byte-identical.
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
  EXPECT_NE(refused.out.find("bad.csv:3: "), std::string::npos) << refused.out;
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
  // Every step passes both files: the project holds the data set and the device file holds the
  // simulated device across processes. For compare, status 1 means at least one of the 16 compared
  // parameters differs and 0 means none do.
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
  // A project not yet created, q.json, starts from the module's defaults. The device file still
  // holds TANK-07 from the steps above, so phys_tag_desc must be flagged; with --json the output
  // is an array of rows.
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
  // The upload moves 43 values into fresh.json, including the values the earlier steps wrote to
  // the device. A compare right after must then find nothing different.
  const Result up = ddhost("--json " + fresh + "upload");
  ASSERT_EQ(up.status, 0) << up.out;
  EXPECT_EQ(nlohmann::json::parse(up.out)["moved"].size(), 43U);
  const nlohmann::json saved =
      nlohmann::json::parse(identity_test::readFile(dir.file("fresh.json")));
  EXPECT_EQ(saved["values"]["phys_tag_desc"]["string"], "TANK-07");
  EXPECT_EQ(saved["values"]["trans1_frequency_switch_low_hd"]["int"], 700);
  EXPECT_EQ(ddhost(fresh + "compare").status, 0);
}

// A run that changes nothing in a file leaves it alone (a rewrite renames a
// new file over it, so its inode changes); one that changes it writes it.
TEST(CommissionCli, FilesAreRewrittenOnlyWhenTheyChange) {
  identity_test::TempDir dir;
  const std::string project = dir.file("p.json"), device = dir.file("d.json");
  const std::string both = "--project " + project + " --device-file " + device + " ";
  // The lambda returns inode 0 when stat fails, so the two ASSERT_NE lines below also prove that
  // both files exist.
  const auto inode = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  ASSERT_EQ(ddhost(both + "upload").status, 0);  // makes both files
  ASSERT_NE(inode(project), ino_t{0});
  ASSERT_NE(inode(device), ino_t{0});
  const struct {
    std::string arguments;
    bool projectWritten;
    bool deviceWritten;
  } steps[] = {
      {"compare", false, false},
      {"upload", false, false},
      {"--set phys_tag_desc=TANK-08 upload", false, false},  // the upload sets it back
      {"read phys_tag_desc", false, false},
      {"edit phys_tag_desc=TANK-07", true, true},
      // The device counts every write in its static revision.
      {"edit phys_tag_desc=TANK-07", false, true},
      {"edit --offline trans1_time_delay_cover=5", true, false},
      {"download", true, true},
      {"--set trans1_time_delay_cover=6 edit --offline phys_tag_desc=TANK-07", true, false},
  };
  for (const auto& step : steps) {
    const ino_t projectBefore = inode(project), deviceBefore = inode(device);
    const Result r = ddhost(both + step.arguments);
    // compare may end with 1 when values differ, so any status up to 1 counts as a completed run.
    EXPECT_LE(r.status, 1) << step.arguments << "\n" << r.out;
    EXPECT_EQ(inode(project) != projectBefore, step.projectWritten) << step.arguments;
    EXPECT_EQ(inode(device) != deviceBefore, step.deviceWritten) << step.arguments;
  }
  // What the runs wrote is there.
  const nlohmann::json saved = nlohmann::json::parse(identity_test::readFile(project));
  EXPECT_EQ(saved["values"]["trans1_time_delay_cover"]["double"], 6.0);
  EXPECT_EQ(saved["values"]["phys_tag_desc"]["string"], "TANK-07");
  EXPECT_EQ(ddhost(both + "compare").status, 1);  // 6 is offline only
}

// Parallel runs on one project take turns from load to save: each edit of a
// different variable survives, none is overwritten by a run that loaded the
// file before it was saved.
TEST(CommissionCli, ParallelEditsOfOneProjectLoseNoUpdate) {
  std::vector<std::pair<std::string, nlohmann::json>> edits;
  // Ten int variables get 1 to 10, nine string variables get P11 to P19, and one double gets 2.5.
  // Every edit targets a different variable, so every value can be checked at the end.
  int number = 1;
  for (const char* name :
       {"phys_strategy", "phys_alert_key", "trans1_strategy", "trans1_alert_key",
        "func1_DI_strategy", "func1_DI_alert_key", "func1_DI_batch_id", "func1_DI_batch_unit",
        "func1_DI_batch_operation", "func1_DI_batch_phase"}) {
    edits.emplace_back(name, nlohmann::json{{"int", number++}});
  }
  for (const char* name : {"phys_tag_desc", "trans1_tag_desc", "func1_DI_tag_desc",
                           "trans1_sensor_id", "trans1_sensor_ser_num", "trans1_sensor_man",
                           "phys_descriptor", "phys_message", "phys_install_date"}) {
    edits.emplace_back(name, nlohmann::json{{"string", "P" + std::to_string(number++)}});
  }
  edits.emplace_back("trans1_time_delay_cover", nlohmann::json{{"double", 2.5}});
  ASSERT_EQ(edits.size(), 20U);

  // Three rounds, each in a new directory, give the race between processes several chances to lose
  // an update.
  for (int round = 0; round < 3; ++round) {
    identity_test::TempDir dir;
    std::string script;
    for (const auto& [name, value] : edits) {
      // Each expected value is a one-key object keyed by type. Strings are passed as their raw
      // text and numbers as their JSON text.
      const nlohmann::json& typed = value.begin().value();
      const std::string text = typed.is_string() ? typed.get<std::string>() : typed.dump();
      // Each edit becomes a background job. A failing run prints "failed" and its name, and
      // successful runs send their output to /dev/null, so an empty capture means all 20 edits
      // succeeded; the final "wait" lets all jobs finish.
      script += shell_run::shellWord(shell_run::ddhost()) + " --project p.json edit --offline " +
                name + "=" + text + " >/dev/null || echo failed " + name + " &\n";
    }
    script += "wait";
    const shell_run::Result ran =
        shell_run::capture(script, {.merged = true, .directory = dir.path().string()});
    EXPECT_EQ(ran.out, "") << "round " << round;
    const nlohmann::json values =
        nlohmann::json::parse(identity_test::readFile(dir.file("p.json")))["values"];
    for (const auto& [name, value] : edits) {
      // A run that loaded the file before another run saved would write back the old value and
      // drop that edit; each of the 20 values must survive with its type.
      EXPECT_EQ(values[name], value) << "round " << round << ": " << name;
    }
  }
}

}  // namespace
