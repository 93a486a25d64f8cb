// ddhost edit VAR=VALUE...: the host's edit cycle for each variable in
// order; --offline changes only the data set. See docs/ddhost.md.
#include <iostream>

#include "host/cli/command.h"
#include "host/cli/device_command.h"
#include "host/core/command_port.h"
#include "host/core/edit_cycle.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/method_dialogs.h"
#include "host/core/text.h"

namespace host {
namespace {

std::vector<std::string> assignments;
bool offline = false;

nlohmann::json changeJson(const ValueChange& change) {
  return {{"name", change.name},
          {"before", change.before ? variantJson(*change.before) : nlohmann::json()},
          {"after", variantJson(change.after)}};
}

nlohmann::json commandJson(const Session& session, const CommandOutcome& sent) {
  nlohmann::json values = nlohmann::json::object();
  for (const std::string& name : sent.moved) {
    if (auto value = const_cast<Session&>(session).values().get(name)) {
      values[cp1252ToUtf8(name)] = variantJson(*value);
    }
  }
  nlohmann::json error;
  if (sent.error) {
    error = {
        {"code1", sent.error->code1}, {"code2", sent.error->code2}, {"text", sent.error->text}};
  }
  return {{"command", cp1252ToUtf8(sent.command)},
          {"slot", sent.slot},
          {"index", sent.index},
          {"error", error},
          {"ignored", sent.ignored},
          {"values", values}};
}

nlohmann::json outcomeJson(const Session& session, const EditOutcome& outcome) {
  nlohmann::json actions = nlohmann::json::array();
  for (const auto& [method, result] : outcome.actions) {
    actions.push_back({{"method", method}, {"result", result}});
  }
  nlohmann::json changes = nlohmann::json::array();
  for (const ValueChange& change : outcome.dataSet) changes.push_back(changeJson(change));
  nlohmann::json commands = nlohmann::json::array();
  for (const CommandOutcome& sent : outcome.commands)
    commands.push_back(commandJson(session, sent));
  return {{"name", outcome.name},
          {"accepted", outcome.accepted()},
          {"refusal", outcome.accepted() ? nlohmann::json() : nlohmann::json(outcome.refusal)},
          {"actions", actions},
          {"dataSet", changes},
          {"device", commands}};
}

void printOutcome(std::ostream& out, Session& session, const EditOutcome& outcome) {
  out << "edit " << outcome.name << "\n";
  for (const auto& [method, result] : outcome.actions) {
    out << "  action    " << method << " -> " << result << "\n";
  }
  for (const ValueChange& change : outcome.dataSet) {
    out << "  data set  " << change.name << ": "
        << (change.before ? formatValue(*change.before) : "-") << " -> "
        << formatValue(change.after) << "\n";
  }
  for (const CommandOutcome& sent : outcome.commands) {
    out << "  device    " << cp1252ToUtf8(sent.command);
    if (sent.error) {
      out << ": " << sent.error->text << (sent.ignored ? " (ignored)" : "");
    }
    for (size_t i = 0; i < sent.moved.size(); ++i) {
      const auto value = session.values().get(sent.moved[i]);
      out << (i == 0 ? ": " : ", ") << cp1252ToUtf8(sent.moved[i]) << " = "
          << (value ? formatValue(*value) : "-");
    }
    out << "\n";
  }
  if (outcome.accepted() && outcome.dataSet.empty() && outcome.commands.empty()) {
    out << "  unchanged\n";
  }
}

int runEdit(CommandContext& ctx) {
  std::vector<EditRequest> requests;
  for (const std::string& text : assignments) requests.push_back(editRequestFromText(text));
  // Offline, an action's commands reach a device of factory data that is
  // thrown away afterwards.
  LocalDevice device = offline ? LocalDevice() : openLocalDevice(ctx);
  DeviceAccess access(ctx.session, device.channel());
  DeviceAccessPort port(access);
  ScriptedDialogs dialogs({}, {});
  MethodRunHost runHost(ctx.session, access, dialogs);
  runHost.language = ctx.options.language;
  ActionRunner actions(runHost);
  EditEnvironment environment{ctx.session, ctx.settings, actions, offline ? nullptr : &port,
                              ctx.options.language};
  const size_t reportsBefore = ctx.session.reports().size();
  const std::vector<EditOutcome> outcomes = runEditCycle(environment, requests);
  ctx.saveProject();
  if (!offline) {
    device.save();
    printReports(ctx, reportsBefore);
  }

  if (ctx.options.json) {
    nlohmann::json all = nlohmann::json::array();
    for (const EditOutcome& outcome : outcomes) all.push_back(outcomeJson(ctx.session, outcome));
    ctx.out << all.dump(2) << "\n";
  } else {
    for (const EditOutcome& outcome : outcomes) printOutcome(ctx.out, ctx.session, outcome);
  }
  const EditOutcome& last = outcomes.back();
  if (last.accepted()) return 0;
  std::cerr << "ddhost: " << last.refusal << "\n";
  return last.failed ? 1 : 2;
}

const CommandRegistrar registrar{
    {"edit", "edit variables the way a host does: checks, edit actions, write, read back",
     [](CLI::App& sub) {
       sub.add_option("assignments", assignments, "VAR=VALUE, edited in this order")->required();
       sub.add_flag("--offline", offline, "change only the data set, send nothing to the device");
     },
     runEdit,
     true}};

}  // namespace
}  // namespace host
