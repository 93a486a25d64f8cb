// ddhost edit VAR=VALUE...: the host's edit cycle for each variable in
// order; --offline changes only the data set. See docs/ddhost.md.
#include <iostream>
#include <optional>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/command_port.h"
#include "host/core/commission_json.h"
#include "host/core/device_contact.h"
#include "host/core/edit_run.h"
#include "host/core/edited_marks.h"
#include "host/core/human_output.h"
#include "host/core/terminal_text.h"
#include "host/core/text.h"

namespace host {
namespace {

// Positional and required, so at least one VAR=VALUE reaches runEdit; each one is edited in the
// order given.
std::vector<std::string> assignments;
bool offline = false;

void printOutcome(std::ostream& out, Session& session, const EditOutcome& outcome) {
  out << "edit " << outcome.name << "\n";
  // Each edit action's method is printed with the result it returned.
  for (const auto& [method, result] : outcome.actions) {
    out << "  action    " << method << " -> " << result << "\n";
  }
  for (const ValueChange& change : outcome.dataSet) {
    // A value the data set did not hold before is shown as "-".
    out << "  data set  " << change.name << ": "
        << (change.before ? formatValue(*change.before) : "-") << " -> "
        << formatValue(change.after) << "\n";
  }
  for (const CommandOutcome& sent : outcome.commands) {
    out << "  device    " << cp1252ToUtf8(sent.command);
    if (sent.error) {
      out << ": " << sent.error->text << (sent.ignored ? " (ignored)" : "");
    }
    // Moved values are read from the session after all edits ran, so they show the data set's
    // value at the end of the run.
    for (size_t i = 0; i < sent.moved.size(); ++i) {
      const auto value = session.values().get(sent.moved[i]);
      out << (i == 0 ? ": " : ", ") << cp1252ToUtf8(sent.moved[i]) << " = "
          << (value ? formatValue(*value) : "-");
    }
    out << "\n";
  }
  // An accepted edit that changed no value and sent no command prints "unchanged".
  if (outcome.accepted() && outcome.dataSet.empty() && outcome.commands.empty()) {
    out << "  unchanged\n";
  }
}

int runEdit(CommandContext& ctx) {
  std::vector<EditRequest> requests;
  // Every assignment is turned into a request before the device is opened or any edit runs.
  for (const std::string& text : assignments) requests.push_back(editRequestFromText(text));
  // Offline, runEdits sends the actions' commands to a device of its own.
  LocalDevice device = offline ? LocalDevice() : openLocalDevice(ctx);
  // Offline there is no DeviceAccess, and runEdits is given a null pointer.
  std::optional<DeviceAccess> access;
  if (!offline) access.emplace(ctx.session, device.channel());
  const size_t reportsBefore = ctx.session.reports().size();
  const std::vector<EditOutcome> outcomes = runEdits(
      ctx.session, ctx.settings, access ? &*access : nullptr, requests, ctx.options.language);
  // The last argument tells noteEdits whether the edits went to the device.
  noteEdits(ctx.session, ctx.settings, outcomes, !offline);
  const DeviceContact contact = editContact(ctx.session, outcomes);
  // The project is saved with the device contact only when online.
  ctx.saveProject(offline ? nullptr : &contact);
  if (!offline) {
    device.save();
    printReports(ctx, reportsBefore);
  }

  if (ctx.options.json) {
    nlohmann::json all = nlohmann::json::array();
    for (const EditOutcome& outcome : outcomes)
      all.push_back(editOutcomeJson(ctx.session, outcome));
    ctx.out << all.dump(2) << "\n";
  } else {
    for (const EditOutcome& outcome : outcomes) printOutcome(ctx.out, ctx.session, outcome);
  }
  // The exit status comes from the last outcome alone: 0 when it was accepted, 1 when it failed,
  // and 2 otherwise.
  const EditOutcome& last = outcomes.back();
  if (last.accepted()) return 0;
  // Control characters in the refusal are escaped so the message stays on one stderr line.
  std::cerr << "ddhost: " << escapedControls(last.refusal, LineBreaks::Escaped) << "\n";
  return last.failed ? 1 : 2;
}

const CommandRegistrar registrar{
    {"edit", "edit variables the way a host does: checks, edit actions, write, read back",
     [](CLI::App& sub) {
       sub.add_option("assignments", assignments, "VAR=VALUE, edited in this order")->required();
       sub.add_flag("--offline", offline, "change only the data set, send nothing to the device");
     },
     runEdit, true}};

}  // namespace
}  // namespace host
