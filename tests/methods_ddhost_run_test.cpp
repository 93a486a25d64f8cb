// `ddhost run` as a script uses it: results, calls, changed values, the
// state file between commands, and bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;

using shell_run::Result;

Result ddhost(const std::string& arguments) {
  return shell_run::ddhost(arguments);
}

json runJson(const std::string& arguments, int expectedStatus = 0) {
  const Result r = ddhost("--json run " + arguments);
  EXPECT_EQ(r.status, expectedStatus) << arguments;
  return json::parse(r.out);
}

size_t countCalls(const json& run, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(
      run["calls"].begin(), run["calls"].end(),
      [&](const json& call) { return call.get<std::string>().rfind(prefix, 0) == 0; }));
}

// The device's "V1.3" read as single characters: '1' '.' '3' ' ' ' ' give 13.
// --set changes only the host's values; the read brings the device's.
TEST(MethodsDdhostRun, SoftwareRevisionFromTheDevicesCharacters) {
  const json run = runJson("GetNumericSoftwareRevision --set phys_software_rev_001=57");
  EXPECT_EQ(run["method"], "GetNumericSoftwareRevision");
  EXPECT_EQ(run["result"], 0);
  EXPECT_EQ(run["values"]["phys_software_rev_numeric"], (json{{"int", 13}}));
  EXPECT_EQ(run["values"]["phys_software_rev_001"], (json{{"int", '1'}}));
  EXPECT_EQ(run["values"]["phys_software_rev_000"], (json{{"int", 'V'}}));
  EXPECT_EQ(run["calls"][1], "ReadCommand(read_phys_software_rev_numeric) -> 0");
}

TEST(MethodsDdhostRun, AbortStopsTheResetUnlessSuppressed) {
  const json aborted = runJson("method_phys_factory_reset_params --abort-after 1", 1);
  EXPECT_EQ(aborted["result"], -2);
  EXPECT_EQ(countCalls(aborted, "NotifyAbort(0)"), 1u);
  EXPECT_EQ(countCalls(aborted, "SetResult(-2)"), 1u);
  EXPECT_EQ(countCalls(aborted, "WriteCommand"), 0u);
  EXPECT_TRUE(aborted["values"].empty());

  const json suppressed =
      runJson("method_phys_factory_reset_params --abort-after 1 --suppress-abort");
  EXPECT_EQ(suppressed["result"], 0);
  EXPECT_EQ(countCalls(suppressed, "NotifyAbort"), 0u);
  EXPECT_EQ(countCalls(suppressed, "WriteCommand(write_phys_factory_reset)"), 1u);
  EXPECT_EQ(countCalls(suppressed, "ClosingCall"), 2u);
  EXPECT_EQ(suppressed["values"]["phys_factory_reset"], (json{{"int", 1}}));
}

// The pre-edit action saves the setting into the state file; the post-edit
// action, a separate command, finds it there.
TEST(MethodsDdhostRun, PreAndPostEditThroughOneStateFile) {
  const std::string state = ::testing::TempDir() + "methods_comm_error_state.json";
  std::remove(state.c_str());
  const json pre =
      runJson("pre_edit_CommErrorSetting --state " + state + " --set CommErrorSetting=1");
  EXPECT_EQ(pre["values"]["CommErrorSettingSav"], (json{{"int", 1}}));
  // The host starts with every range checked: the setting stays 1.
  EXPECT_FALSE(pre["values"].contains("CommErrorSetting"));

  // The user picks "default handling" in between.
  const json post = runJson("post_edit_CommErrorSetting --state " + state +
                            " --set CommErrorSetting=2 --set CommError_ShowIgnoredErrors=0");
  EXPECT_EQ(post["values"]["CommError_ShowIgnoredErrors"], (json{{"int", 1}}));
  EXPECT_EQ(post["values"]["CommError_00B0_00B0"], (json{{"int", 0}}));
  EXPECT_FALSE(post["values"].contains("CommError_00B1_00B1"));  // stays 1
  EXPECT_EQ(post["calls"].back(), "GetResult() -> 0");

  // Run again with nothing changed: the setting now equals the saved one.
  runJson("pre_edit_CommErrorSetting --state " + state);
  const json again = runJson("post_edit_CommErrorSetting --state " + state);
  EXPECT_EQ(countCalls(again, "AssignLong"), 0u);
  EXPECT_EQ(countCalls(again, "AssignInt"), 26u);
  std::remove(state.c_str());
}

// The post-write action sends the restored lock; a later pre-read action
// reads it back from the device although the host's value changed between.
TEST(MethodsDdhostRun, WrittenLockIsReadBackFromTheDevice) {
  const std::string state = ::testing::TempDir() + "methods_round_trip_state.json";
  std::remove(state.c_str());
  const json written = runJson("post_write_upload_variables --state " + state +
                               " --set phys_write_locking_BACKUP=41613");
  EXPECT_EQ(written["values"]["phys_write_locking"], (json{{"int", 41613}}));

  json saved;
  std::ifstream(state) >> saved;
  // The device part is its memory: WRITE_LOCKING (slot 0, index 34) holds
  // 41613 = 0xA28D.
  const json& records = saved["device"]["records"];
  const auto lock = std::find_if(records.begin(), records.end(), [](const json& record) {
    return record["slot"] == 0 && record["index"] == 34;
  });
  ASSERT_NE(lock, records.end());
  EXPECT_EQ((*lock)["hex"], "A28D");
  saved["values"]["phys_write_locking"] = {{"int", 0}};
  std::ofstream(state) << saved.dump();

  const json read = runJson("pre_read_download_variables --state " + state);
  EXPECT_EQ(read["calls"][1], "ReadCommand(read_phys_write_locking) -> 0");
  EXPECT_EQ(read["values"]["phys_write_locking"], (json{{"int", 41613}}));
  std::remove(state.c_str());
}

// Like menu and layout of a wrong kind: bad usage, nothing run (the
// module's own answer to such a call is tested with the engine).
TEST(MethodsDdhostRun, VariableIsNoMethod) {
  const Result r = ddhost("--json run phys_factory_reset");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

TEST(MethodsDdhostRun, ReadableTranscriptInTheChosenLanguage) {
  const Result r = ddhost(
      "--lang de run method_phys_factory_reset_device_specific --edit phys_factory_reset=9607");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("edit      R\xc3\xbc"
                       "cksetzen\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("phys_factory_reset = 9607"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("write     write_phys_factory_reset"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("result 0"), std::string::npos) << r.out;
}

TEST(MethodsDdhostRun, BadRunOptionsAreUsageErrors) {
  const std::string state = ::testing::TempDir() + "methods_not_a_state.json";
  std::ofstream(state) << "[1, 2]";
  const char* cases[] = {
      "run no_such_method",
      "run method_set --edit read_pv_d=1",
      "run method_set --edit phys_factory_reset=abc",
      "run method_set --edit missing_equals",
      "run method_set --abort-after -1",
  };
  for (const char* arguments : cases) EXPECT_EQ(ddhost(arguments).status, 2) << arguments;
  EXPECT_EQ(ddhost("run method_set --state " + state).status, 2);
  std::remove(state.c_str());
}

}  // namespace
