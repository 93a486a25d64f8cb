// The host side of method runs: the --state file and the MethodServices of
// `ddhost run`, on a session with the real module and a stand-in device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/device_access.h"
#include "host/core/errors.h"
#include "host/core/method_dialogs.h"
#include "host/core/method_services.h"
#include "host/core/null_method_services.h"
#include "host/core/session.h"
#include "host/core/state_file.h"
#include "tests/support/fake_pa_channel.h"

namespace {

using namespace host;

// Opens a session on the built module before each test. trace is declared before session because
// members are built in declaration order and the session takes the trace.
class MethodsHostSession : public ::testing::Test {
 protected:
  void SetUp() override { session.open(); }
  Trace trace;
  Session session{DD_MODULE_PATH, trace};
};

// Saves an int, a text with a non-ASCII byte, a long and a double, plus a device record. A fresh
// session must read each back equal and of the same type, and get the device JSON unchanged.
TEST_F(MethodsHostSession, StateFileKeepsValuesAndDevice) {
  const std::string path = ::testing::TempDir() + "methods_state.json";
  // Removing the file first keeps a leftover from an earlier run from making found true.
  std::remove(path.c_str());
  EXPECT_FALSE(loadState(path, session).found);

  session.values().set("phys_write_locking", CDDCommonVariant(41613));
  session.values().set("phys_tag_desc", CDDCommonVariant("F\xfcllstand"));
  // 4000000000 is beyond a 32-bit int, so this value must survive as a long.
  session.values().set("trans1_blk_dd_reference", CDDCommonVariant(4000000000L));
  session.values().set("trans1_time_delay_cover", CDDCommonVariant(0.75));
  const nlohmann::json device = {{"records", {{{"slot", 0}, {"index", 34}, {"hex", "1628"}}}}};
  saveState(path, session.values(), device);

  Trace quiet;
  Session later(DD_MODULE_PATH, quiet);
  later.open();
  const LoadedState loaded = loadState(path, later);
  EXPECT_TRUE(loaded.found);
  EXPECT_EQ(loaded.device, device);
  for (const auto& [name, value] : session.values().all()) {
    ASSERT_TRUE(later.values().get(name)) << name;
    EXPECT_EQ(*later.values().get(name), value) << name;
    EXPECT_EQ(later.values().get(name)->getType(), value.getType()) << name;
  }
  std::remove(path.c_str());
}

// Each content is broken in a different way: not JSON, no values, a variable that cannot be
// assigned next to a valid one, a bare number instead of a typed object, and an int out of range.
// Each must throw UsageError and leave the stored values as they were.
TEST_F(MethodsHostSession, StateFileThatIsNoStateChangesNothing) {
  const std::string path = ::testing::TempDir() + "methods_bad_state.json";
  const char* contents[] = {
      "not json",
      R"({"device": {}})",
      R"({"values": {"phys_write_locking": {"int": 1}, "read_pv_d": {"int": 1}}})",
      R"({"values": {"phys_write_locking": 5}})",
      R"({"values": {"phys_write_locking": {"int": 99999999999}}})",
  };
  for (const char* content : contents) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // loadState reads it.
    std::ofstream(path) << content;
    const auto before = session.values().all();
    EXPECT_THROW(loadState(path, session), host::UsageError) << content;
    EXPECT_EQ(session.values().all().size(), before.size());
    EXPECT_EQ(*session.values().get("phys_write_locking"), before.at("phys_write_locking"));
  }
  std::remove(path.c_str());
}

// The module's runs through HostMethodServices: values stay for later runs,
// dialogs take scripted answers, aborts come from the N-th question on.
class MethodsHostRuns : public MethodsHostSession {
 protected:
  // Each run now builds HostMethodServices on runHost. That factory captures this, so TearDown
  // puts back one that captures nothing.
  void SetUp() override {
    MethodsHostSession::SetUp();
    session.methodServicesFactory = [this](CalculationContext*) {
      return new HostMethodServices(runHost);
    };
  }
  void TearDown() override {
    session.methodServicesFactory = [](CalculationContext*) { return new NullMethodServices(); };
  }
  // Clearing the record first makes runHost.calls hold only this run's calls.
  int run(const char* method, bool suppressAbort = false) {
    runHost.calls.clear();
    return session.executeMethod(*session.find(method), suppressAbort, nullptr);
  }

  testing_support::FakePaChannel channel;
  DeviceAccess device{session, channel};
  // Acknowledgements are answered with 4, and an edit of phys_factory_reset with 3158.
  ScriptedDialogs dialogs{{4}, {{"phys_factory_reset", "3158"}}};
  // Built after channel, device and dialogs because members are initialised in declaration order
  // and it takes all three.
  MethodRunHost runHost{session, device, dialogs};
};

// The second run reads the _BACKUP value the first left behind and writes it into
// phys_write_locking, which ends at 41613. The record shows the abort check after the write and
// the closing call.
TEST_F(MethodsHostRuns, ValuesAssignedInOneRunAreReadInTheNext) {
  session.values().set("phys_write_locking_DIAGNOSTIC", CDDCommonVariant(41613));
  session.values().set("phys_write_locking", CDDCommonVariant(47250));
  EXPECT_EQ(run("pre_write_upload_variables"), 0);
  EXPECT_EQ(run("post_write_upload_variables"), 0);
  EXPECT_EQ(session.values().get("phys_write_locking")->getLong(), 41613);
  EXPECT_EQ(runHost.calls,
            (std::vector<std::string>{"Initialize(post_write_upload_variables)",
                                      "GetIntValue(phys_write_locking_BACKUP) -> 41613",
                                      "AssignInt(phys_write_locking, 41613) -> true",
                                      "WriteCommand(write_phys_write_locking) -> 0",
                                      "IsAbortRequested() -> false", "ClosingCall() -> 0",
                                      "GetResult() -> 0"}));
}

// The edit dialog takes the scripted 3158 into phys_factory_reset, and meth_abort's
// acknowledgement gets the scripted 4.
TEST_F(MethodsHostRuns, DialogsTakeTheScriptedAnswers) {
  run("method_phys_factory_reset_device_specific");
  EXPECT_EQ(session.values().get("phys_factory_reset")->getLong(), 3158);
  run("meth_abort");
  EXPECT_NE(std::find(runHost.calls.begin(), runHost.calls.end(),
                      "Acknowledge(\"Process was aborted,\\nsettings are possibly not "
                      "completed.\", 0) -> 4"),
            runHost.calls.end());
}

// abortAfter 2 answers no to the first question and yes to the second, so exactly two writes are
// sent before the run ends with -2.
TEST_F(MethodsHostRuns, AbortIsAnsweredFromTheNthQuestionOn) {
  runHost.abortAfter = 2;
  EXPECT_EQ(run("meth_write_ser_num"), -2);
  int writes = 0;
  for (const std::string& call : runHost.calls) writes += call.rfind("WriteCommand", 0) == 0;
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(runHost.abortQuestions, 2);
}

// Refused are an unknown name, read_pv_d, and a long into a text value. A refused unknown name is
// not created, and ReadCommand given a variable's name returns -1.
TEST_F(MethodsHostRuns, AssignmentsTheHostCannotTakeAreRefused) {
  HostMethodServices services(runHost);
  EXPECT_FALSE(services.AssignInt("no_such_variable", 1));
  EXPECT_FALSE(services.AssignInt("read_pv_d", 1));
  session.values().set("phys_tag_desc", CDDCommonVariant("tag"));
  EXPECT_FALSE(services.AssignLong("phys_tag_desc", 1));  // a text
  EXPECT_FALSE(session.values().has("no_such_variable"));
  EXPECT_EQ(services.ReadCommand("phys_write_locking"), -1);
}

// A method may assign what the device reported: kept when the type holds
// it, even outside the enumeration; refused, and nothing stored, when not.
TEST_F(MethodsHostRuns, AssignmentsAreKeptOnlyWhenTheTypeHoldsThem) {
  HostMethodServices services(runHost);
  session.values().set("phys_software_rev_numeric", CDDCommonVariant(13));
  // 99999 is above 65535, so it is refused and 13 stays; -1 is refused too, while 65535, the top
  // of the range, is kept.
  EXPECT_FALSE(services.AssignInt("phys_software_rev_numeric", 99999));  // 2-byte unsigned
  EXPECT_EQ(session.values().get("phys_software_rev_numeric")->getLong(), 13);
  EXPECT_FALSE(services.AssignInt("phys_software_rev_numeric", -1));
  EXPECT_TRUE(services.AssignInt("phys_software_rev_numeric", 65535));
  EXPECT_EQ(session.values().get("phys_software_rev_numeric")->getLong(), 65535);
  EXPECT_TRUE(services.AssignInt("trans1_density_switch", 2));
  EXPECT_EQ(session.values().get("trans1_density_switch")->getLong(), 2);
  // A refusal is also logged in the call record with its false result.
  const auto refused = std::find_if(runHost.calls.begin(), runHost.calls.end(), [](auto& c) {
    return c == "AssignInt(phys_software_rev_numeric, 99999) -> false";
  });
  EXPECT_NE(refused, runHost.calls.end());
}

}  // namespace

namespace {

// "abc" is no number, so 7 answers the first question; the empty line is Enter and gives 0. The
// edit rejects "x" with the validator's text and takes "12", the next empty line keeps the value
// (nullopt), and end of input gives 0.
TEST(MethodsHostDialogs, TerminalAsksUntilTheAnswerFits) {
  std::istringstream in("abc\n7\n\nx\n12\n\n");
  std::ostringstream out;
  host::TerminalDialogs dialogs(in, out);
  auto onlyNumbers = [](const std::string& text) -> std::string {
    return text.find_first_not_of("0123456789") == std::string::npos ? "" : "a number, please";
  };
  EXPECT_EQ(dialogs.acknowledge("Reset?"), 7);
  EXPECT_EQ(dialogs.acknowledge("Again?"), 0);  // Enter
  EXPECT_EQ(dialogs.edit("Reset", "phys_factory_reset", "0", onlyNumbers), "12");
  EXPECT_EQ(dialogs.edit("Reset", "phys_factory_reset", "12", onlyNumbers), std::nullopt);
  EXPECT_EQ(dialogs.acknowledge("At the end of input"), 0);
  EXPECT_NE(out.str().find("a number, please"), std::string::npos);
}

// Acknowledgements take the scripted numbers in order, then 0 once they run out. Edits answer only
// for a scripted variable name, otherwise nullopt.
TEST(MethodsHostDialogs, ScriptedAnswersInOrderThenZero) {
  host::ScriptedDialogs dialogs({3, 5}, {{"phys_factory_reset", "9607"}});
  auto any = [](const std::string&) { return std::string(); };
  EXPECT_EQ(dialogs.acknowledge("a"), 3);
  EXPECT_EQ(dialogs.acknowledge("b"), 5);
  EXPECT_EQ(dialogs.acknowledge("c"), 0);
  EXPECT_EQ(dialogs.edit("p", "phys_factory_reset", "0", any), "9607");
  EXPECT_EQ(dialogs.edit("p", "trans1_density_switch", "0", any), std::nullopt);
}

}  // namespace
