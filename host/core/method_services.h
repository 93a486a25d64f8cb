// MethodServices of `ddhost run`: a method's dialogs, values and commands
// served from the session's value store, the device (through DeviceAccess)
// and the chosen dialogs. Every call is written to the run's log: one line per call
// for --json, a readable transcript for people, and the --trace log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ddsdk/host_interfaces.h"
#include "host/core/device_access.h"
#include "host/core/method_dialogs.h"
#include "host/core/session.h"

namespace host {

// What all MethodServices objects of one ddhost command share.
struct MethodRunHost {
  MethodRunHost(Session& session, DeviceAccess& device, MethodDialogs& dialogs)
      : session(session), device(device), dialogs(dialogs) {}

  Session& session;
  DeviceAccess& device;
  MethodDialogs& dialogs;
  std::string language = "en";
  // IsAbortRequested answers true from this call on (1-based); 0: never.
  int abortAfter = 0;
  int abortQuestions = 0;
  // A command failed with a checked error: the next IsAbortRequested answers
  // true, as if the operator had aborted.
  bool abortPending = false;
  // The run has shown the person a dialog (or asked before a write): its
  // writes go without a further question.
  bool personAsked = false;
  // The person declined the run's first write: nothing was sent.
  bool writeDeclined = false;
  // One line per call, e.g. "AssignInt(phys_factory_reset, 1) -> true".
  std::vector<std::string> calls;
  // The same run for people: what was shown, assigned, sent and read.
  std::vector<std::string> transcript;
  // The transcript as the page shows it: in the chosen language, items by
  // their labels, values as shown.
  std::vector<std::string> shownTranscript;
};

class HostMethodServices final : public MethodServices {
 public:
  explicit HostMethodServices(MethodRunHost& host) : host_(host) {}
  ~HostMethodServices() override;

  void Initialize(CalculationContext* context, CalcHost* calcHost, CDDDefinition* method,
                  MethodArgument argument) override;
  void SetLocals(CVBCollection* locals) override;
  int GetResult() override;
  void SetResult(int result) override;
  bool IsAbortRequested() override;
  void NotifyAbort(int reason) override;
  int Acknowledge(const CStrPP& text, int options) override;
  void ShowMessage(const CStrPP& text, int options) override;
  int EditVariable(const CStrPP& prompt, int options, const CStrPP& variable) override;
  bool AssignInt(const CStrPP& variable, long value) override;
  long GetIntValue(const CStrPP& variable) override;
  bool AssignLong(const CStrPP& variable, long value) override;
  long GetLongValue(const CStrPP& variable) override;
  int ClosingCall() override;
  int ReadCommand(const CStrPP& command) override;
  int WriteCommand(const CStrPP& command) override;

 private:
  void log(const std::string& call, const char* traceCall, nlohmann::json traceArguments);
  void say(const std::string& line) { host_.transcript.push_back("  " + line); }
  // A line of the shown transcript: `pattern` (English, host_words.h) filled.
  void show(const char* pattern, const std::vector<std::string>& args = {});
  std::string labelOf(const std::string& name) const;
  bool assign(const char* form, const CStrPP& variable, long value);
  long read(const char* form, const CStrPP& variable);
  // ReadCommand and WriteCommand: the command through DeviceAccess.
  int transfer(const char* form, const char* said, const CStrPP& command);
  std::string movedText(const std::vector<std::string>& names) const;
  std::string shownMoved(const std::vector<std::string>& names) const;

  MethodRunHost& host_;
  std::string method_;
  std::unique_ptr<CVBCollection> locals_;
  int result_ = 0;
};

}  // namespace host
