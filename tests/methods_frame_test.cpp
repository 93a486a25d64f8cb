// The execution frame shared by every method run: services obtained and
// released, the abort check after each dialog and command only, the abort
// itself, locals, and methods asked for items that are no methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "methods/method_frame.h"
#include "methods/method_table.h"
#include "tests/support/methods_recording_host.h"

namespace {

using methods_test::MethodsHost;
using Calls = std::vector<std::string>;

// rfind starting at position 0 can only match at the start, so this is true only when the text
// begins with the prefix.
bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Recorded dialog and command calls carry their arguments in parentheses, so matching the name
// plus "(" catches these four kinds whatever their arguments.
bool isDialogOrCommand(const std::string& call) {
  return startsWith(call, "Acknowledge(") || startsWith(call, "EditVariable(") ||
         startsWith(call, "ReadCommand(") || startsWith(call, "WriteCommand(");
}

// Only the two dialog kinds; the test below uses them to decide whether a body must have handed
// over locals first.
bool isDialog(const std::string& call) {
  return startsWith(call, "Acknowledge(") || startsWith(call, "EditVariable(");
}

// Runs each method of the table with a scripted result of 5. The result must come back unchanged,
// and the services must be created once and released once around the body's own calls.
TEST(MethodsFrame, EveryRunHasTheFrameAroundItsStatements) {
  for (const methods::MethodRow& row : methods::methodTable()) {
    SCOPED_TRACE(row.name);
    MethodsHost host;
    host.recording.result = 5;
    EXPECT_EQ(host.run(row.name), 5);

    const Calls& calls = host.recording.calls;
    // Four is the frame alone: creation, Initialize, GetResult and destruction.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "CreateMethodServices");
    EXPECT_EQ(calls[1], std::string("Initialize(") + row.name + ")");
    EXPECT_EQ(calls[calls.size() - 2], "GetResult");
    EXPECT_EQ(calls.back(), "~MethodServices");
    EXPECT_EQ(host.recording.servicesCreated, 1);
    EXPECT_EQ(host.recording.servicesDeleted, 1);

    // The abort check follows every dialog and command, and nothing else.
    bool dialogSeen = false;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (isDialogOrCommand(calls[i])) {
        // A dialog or command as the very last call would mean no abort check followed it, so the
        // loop stops here for this method.
        ASSERT_LT(i + 1, calls.size());
        EXPECT_EQ(calls[i + 1], "IsAbortRequested") << "after " << calls[i];
      }
      // The reverse rule: an abort check may only come straight after a dialog or command.
      if (calls[i] == "IsAbortRequested") {
        EXPECT_TRUE(i > 0 && isDialogOrCommand(calls[i - 1])) << "after " << calls[i - 1];
      }
      if (isDialog(calls[i])) dialogSeen = true;
    }
    // Locals are handed over exactly once, before the dialog, and only by
    // bodies that have one.
    const Calls locals = host.recording.only({"SetLocals("});
    // One SetLocals when the body shows a dialog, none otherwise.
    EXPECT_EQ(locals.size(), dialogSeen ? 1u : 0u);
    if (dialogSeen) {
      // Iterators into the same vector, so the first SetLocals must sit before the first dialog.
      const auto setLocals = std::find(calls.begin(), calls.end(), locals.front());
      const auto dialog = std::find_if(calls.begin(), calls.end(), isDialog);
      EXPECT_LT(setLocals, dialog);
    }
    // Without a scripted abort, no run notifies an abort or sets its own result.
    EXPECT_TRUE(host.recording.only({"NotifyAbort", "SetResult"}).empty());
  }
}

// method_set has an empty body, so the record is exactly the four frame calls.
TEST(MethodsFrame, EmptyBodyIsTheFrameAlone) {
  MethodsHost host;
  host.recording.result = 7;
  EXPECT_EQ(host.run("method_set"), 7);
  EXPECT_EQ(host.recording.calls, (Calls{"CreateMethodServices", "Initialize(method_set)",
                                         "GetResult", "~MethodServices"}));
}

// With abortFromQuestion at 1 the first abort check answers yes. The run then notifies, sets -2
// and returns it through GetResult, and nothing after the dialog runs.
TEST(MethodsFrame, AbortAfterTheDialogSkipsTheRestAndEndsNormally) {
  MethodsHost host;
  host.recording.abortFromQuestion = 1;
  EXPECT_EQ(host.run("method_phys_factory_reset_params"), -2);
  const Calls& calls = host.recording.calls;
  // The last five recorded calls; the frame and the dialog make the record longer than that.
  const Calls tail(calls.end() - 5, calls.end());
  EXPECT_EQ(tail, (Calls{"IsAbortRequested", "NotifyAbort(0)", "SetResult(-2)", "GetResult",
                         "~MethodServices"}));
  EXPECT_TRUE(host.recording.only({"WriteCommand", "AssignInt", "ClosingCall"}).empty());
}

// The abort check after the first write answers yes, so only write_phys_write_locking is sent, and
// the abort is notified and the run released once.
TEST(MethodsFrame, AbortAfterTheFirstOfSeveralCommandsSendsNoOther) {
  MethodsHost host;
  host.recording.abortFromQuestion = 1;
  EXPECT_EQ(host.run("meth_write_ser_num"), -2);
  EXPECT_EQ(host.recording.only({"WriteCommand"}),
            (Calls{"WriteCommand(write_phys_write_locking)"}));
  EXPECT_EQ(host.recording.count("NotifyAbort(0)"), 1u);
  EXPECT_EQ(host.recording.count("SetResult(-2)"), 1u);
  EXPECT_EQ(host.recording.servicesDeleted, 1);
}

// Each body runs once plainly and once with aborts scripted but suppressed. The records must match
// call for call, while abortQuestions above 0 shows the question was still asked.
TEST(MethodsFrame, SuppressedAbortRunsEveryBodyToItsEnd) {
  for (const char* name :
       {"meth_write_ser_num", "method_phys_factory_reset_warm", "post_write_upload_variables",
        "method_phys_factory_reset_device_specific"}) {
    SCOPED_TRACE(name);
    MethodsHost plain;
    plain.run(name);
    MethodsHost aborting;
    aborting.recording.abortFromQuestion = 1;
    aborting.run(name, /*suppressAbort=*/true);
    EXPECT_EQ(aborting.recording.calls, plain.recording.calls);
    EXPECT_GT(aborting.recording.abortQuestions, 0);
  }
}

// failingCommand makes that command throw. The exception leaves run, yet the services are deleted
// once as the last call, and no result is set or read and no abort notified.
TEST(MethodsFrame, OtherExceptionsPassThroughAndStillReleaseTheRun) {
  MethodsHost host;
  host.recording.failingCommand = "write_phys_factory_reset";
  // The warm start hands over locals whose values live on the run's chain.
  EXPECT_THROW(host.run("method_phys_factory_reset_warm"), std::runtime_error);
  EXPECT_EQ(host.recording.servicesDeleted, 1);
  EXPECT_EQ(host.recording.calls.back(), "~MethodServices");
  EXPECT_TRUE(host.recording.only({"SetResult", "GetResult", "NotifyAbort"}).empty());
}

// Definition 115 is a variable, not a method. Wrapped as a method it is refused with -1 and one
// report, and no services are created for it.
TEST(MethodsFrame, ItemsThatAreNoMethodsAreNotRun) {
  MethodsHost host;
  CDDMethod variable(host.calc().definition(115));  // phys_factory_reset
  EXPECT_EQ(host.calc().ExecuteMethod(nullptr, &variable, nullptr, false), -1);
  EXPECT_EQ(host.reports(), (Calls{":   0,  0 : illegal method ID (execute)"}));

  // A negative ID is also refused with -1, and the report count stays at one.
  CDDMethod negative(CDDDefinition(-1, "x", DDKIND_METHOD));
  EXPECT_EQ(host.calc().ExecuteMethod(nullptr, &negative, nullptr, false), -1);
  EXPECT_EQ(host.reports().size(), 1u);
  EXPECT_EQ(host.recording.servicesCreated, 0);
}

// Four runs, each recorded as one list of name and value pairs in run order. The warm start hands
// over a text and an int, the device-specific reset one empty text, and the other two nothing.
TEST(MethodsFrame, LocalsAreHandedOverByNameInTheMethodsOrder) {
  MethodsHost host;
  host.run("method_phys_factory_reset_warm");
  host.run("method_phys_factory_reset_device_specific");
  host.run("method_phys_factory_reset_params");
  host.run("meth_abort");
  const auto& locals = host.recording.locals;
  ASSERT_EQ(locals.size(), 4u);
  ASSERT_EQ(locals[0].size(), 2u);
  EXPECT_EQ(locals[0][0].first, "sz");
  // Compared byte for byte, so the non-ASCII characters must keep their single-byte encoding.
  EXPECT_EQ(locals[0][0].second.getString().bytes(),
            "Warm start|de|Warmstart|fr|D\xe9marrage \xe0 chaud|it|Avvio a caldo|sp|Arranque en "
            "caliente");
  EXPECT_EQ(locals[0][1].first, "iLen");
  EXPECT_EQ(locals[0][1].second.getInt(), 512);
  ASSERT_EQ(locals[1].size(), 1u);
  EXPECT_EQ(locals[1][0].first, "sz");
  EXPECT_EQ(locals[1][0].second.getString().bytes(), "");
  EXPECT_TRUE(locals[2].empty());
  EXPECT_TRUE(locals[3].empty());
}

// 600 characters into a kSize buffer keep kSize - 1 of them, leaving room for the terminating
// zero.
TEST(MethodsFrame, TextLocalKeepsAtMostItsBuffer) {
  const std::string longText(600, 'x');
  const methods::TextLocal local(longText.c_str());
  EXPECT_EQ(std::strlen(local.text()), methods::TextLocal::kSize - 1);
}

}  // namespace
