// A host for method tests: runs the module's calculation object in-process
// and records every MethodServices call as one line, e.g.
// "AssignInt(phys_factory_reset,1)". Values live in a map by item name and
// survive from one run to the next, as a host's values do.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddsdk/host_interfaces.h"
#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"
#include "tests/support/recording_host.h"

namespace methods_test {

struct Recording {
  std::vector<std::string> calls;
  std::map<std::string, long> values;
  // IsAbortRequested answers true from this call on (1-based); 0: never.
  int abortFromQuestion = 0;
  int abortQuestions = 0;
  // What GetResult answers until SetResult changes it.
  int result = 0;
  // A command whose sending throws, to see other exceptions pass the frame.
  std::string failingCommand;
  int servicesCreated = 0;
  int servicesDeleted = 0;
  // Each SetLocals: the entries as (name, value) in order.
  std::vector<std::vector<std::pair<std::string, CDDCommonVariant>>> locals;

  long value(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
  }
  // The recorded lines that start with one of the prefixes, in order.
  std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
      for (const char* prefix : prefixes) {
        if (call.rfind(prefix, 0) == 0) {
          kept.push_back(call);
          break;
        }
      }
    }
    return kept;
  }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

class RecordingServices final : public MethodServices {
 public:
  explicit RecordingServices(Recording& recording) : r_(recording) { ++r_.servicesCreated; }
  ~RecordingServices() override {
    r_.calls.push_back("~MethodServices");
    ++r_.servicesDeleted;
  }

  void Initialize(CalculationContext*, CalcHost*, CDDDefinition* method, MethodArgument) override {
    r_.calls.push_back("Initialize(" + method->getName().bytes() + ")");
  }
  void SetLocals(CVBCollection* locals) override {
    std::unique_ptr<CVBCollection> owned(locals);
    std::vector<std::pair<std::string, CDDCommonVariant>> entries;
    std::string names;
    for (int i = 0; i < owned->Count(); ++i) {
      entries.emplace_back(owned->getName(i).bytes(), owned->getValue(i));
      names += (i ? "," : "") + owned->getName(i).bytes();
    }
    r_.locals.push_back(std::move(entries));
    r_.calls.push_back("SetLocals(" + names + ")");
  }
  int GetResult() override {
    r_.calls.push_back("GetResult");
    return r_.result;
  }
  void SetResult(int result) override {
    r_.calls.push_back("SetResult(" + std::to_string(result) + ")");
    r_.result = result;
  }
  bool IsAbortRequested() override {
    r_.calls.push_back("IsAbortRequested");
    ++r_.abortQuestions;
    return r_.abortFromQuestion > 0 && r_.abortQuestions >= r_.abortFromQuestion;
  }
  void NotifyAbort(int reason) override {
    r_.calls.push_back("NotifyAbort(" + std::to_string(reason) + ")");
  }
  int Acknowledge(const CStrPP& text, int options) override {
    r_.calls.push_back("Acknowledge(" + text.bytes() + "," + std::to_string(options) + ")");
    return 1;
  }
  void ShowMessage(const CStrPP& text, int options) override {
    r_.calls.push_back("ShowMessage(" + text.bytes() + "," + std::to_string(options) + ")");
  }
  int EditVariable(const CStrPP& prompt, int options, const CStrPP& variable) override {
    r_.calls.push_back("EditVariable(" + prompt.bytes() + "," + std::to_string(options) + "," +
                       variable.bytes() + ")");
    return 1;
  }
  bool AssignInt(const CStrPP& variable, long value) override {
    return assign("AssignInt", variable, value);
  }
  long GetIntValue(const CStrPP& variable) override { return read("GetIntValue", variable); }
  bool AssignLong(const CStrPP& variable, long value) override {
    return assign("AssignLong", variable, value);
  }
  long GetLongValue(const CStrPP& variable) override { return read("GetLongValue", variable); }
  int ClosingCall() override {
    r_.calls.push_back("ClosingCall");
    return 0;
  }
  int ReadCommand(const CStrPP& command) override { return send("ReadCommand", command); }
  int WriteCommand(const CStrPP& command) override { return send("WriteCommand", command); }

 private:
  bool assign(const char* form, const CStrPP& variable, long value) {
    r_.calls.push_back(std::string(form) + "(" + variable.bytes() + "," + std::to_string(value) +
                       ")");
    r_.values[variable.bytes()] = value;
    return true;
  }
  long read(const char* form, const CStrPP& variable) {
    r_.calls.push_back(std::string(form) + "(" + variable.bytes() + ")");
    return r_.value(variable.bytes());
  }
  int send(const char* form, const CStrPP& command) {
    r_.calls.push_back(std::string(form) + "(" + command.bytes() + ")");
    if (command.bytes() == r_.failingCommand) throw std::runtime_error("bus failure");
    return 0;
  }

  Recording& r_;
};

// The shared recording host around one calculation object with its
// catalogue built; method runs get RecordingServices on `recording`.
class MethodsHost {
 public:
  MethodsHost() {
    host_.methodServices = [this] {
      recording.calls.push_back("CreateMethodServices");
      return new RecordingServices(recording);
    };
    calc_.Init(&host_);
    calc_.BuildCatalogue();
  }
  ~MethodsHost() { calc_.Exit(); }
  MethodsHost(const MethodsHost&) = delete;
  MethodsHost& operator=(const MethodsHost&) = delete;

  Recording recording;
  engine::AttributeCalculation& calc() { return calc_; }
  CalculationContext* context() { return nullptr; }
  const std::vector<std::string>& reports() const { return host_.reports; }

  static engine::ItemId idOf(const std::string& name) {
    for (const items::CatalogueRow& row : items::kCatalogue) {
      if (name == row.name) return row.id;
    }
    throw std::invalid_argument("no item " + name);
  }

  // Executes the item as a host would, with a method object built from the
  // item's catalogue definition.
  int32_t run(const std::string& name, bool suppressAbort = false) {
    CDDMethod method(calc_.definition(idOf(name)));
    return calc_.ExecuteMethod(context(), &method, nullptr, suppressAbort);
  }

 private:
  testing_support::RecordingHost host_;
  engine::AttributeCalculation calc_;
};

}  // namespace methods_test
