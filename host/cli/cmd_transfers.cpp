// ddhost upload / download / compare: the parameter set between the data set
// (--project) and the device (--device-file). The menus' names run the other
// way round from their labels; see docs/ddhost.md.
#include <unistd.h>

#include <array>
#include <iostream>

#include "host/cli/device_command.h"
#include "host/core/command_port.h"
#include "host/core/commission_json.h"
#include "host/core/device_contact.h"
#include "host/core/edited_marks.h"
#include "host/core/human_output.h"
#include "host/core/method_dialogs.h"
#include "host/core/text.h"
#include "host/core/transfers.h"
#include "host/core/value_check.h"

namespace host {
namespace {

// Progress on stderr, only for a person watching.
ProgressCallback terminalProgress(const char* what) {
  // When stderr is not a terminal, an empty callback is returned, so redirected output gets no
  // progress lines.
  if (!isatty(STDERR_FILENO)) return {};
  return [what](const TransferProgress& p) {
    // "\r" returns to the start of the line and "\033[K" erases what an earlier, longer line left;
    // the newline comes only when done equals total, so the final count stays visible.
    std::cerr << "\r" << what << " " << p.done << "/" << p.total << " " << p.variable << "\033[K"
              << (p.done == p.total ? "\n" : "") << std::flush;
  };
}

int transfer(CommandContext& ctx, bool toDevice) {
  LocalDevice device = openLocalDevice(ctx);
  DeviceAccess access(ctx.session, device.channel());
  DeviceAccessPort port(access);
  // No answers and no edits are scripted, so the actions a transfer runs never wait for a person.
  ScriptedDialogs dialogs({}, {});
  MethodRunHost runHost(ctx.session, access, dialogs);
  runHost.language = ctx.options.language;
  ActionRunner actions(runHost);
  const size_t reportsBefore = ctx.session.reports().size();
  const TransferResult result =
      toDevice ? downloadToDevice(ctx.session, actions, port, ctx.settings.edited,
                                  terminalProgress("download"))
               : uploadFromDevice(ctx.session, actions, port, terminalProgress("upload"));
  // The transfer is noted in the settings before saveProject writes the project.
  noteTransfer(ctx.settings, result);
  device.save();
  const DeviceContact contact = transferContact(ctx.session, result, toDevice, ctx.settings);
  ctx.saveProject(&contact);
  printReports(ctx, reportsBefore);
  if (ctx.options.json) {
    nlohmann::json out = transferResultJson(result);
    // "busSeconds" is added only when the device yields a bus time.
    if (const auto onWire = device.busTime()) out["busSeconds"] = onWire->count() / 1e6;
    ctx.out << out.dump(2) << "\n";
  } else {
    ctx.out << (toDevice ? "download" : "upload") << ": " << result.moved.size() << " variables "
            << (toDevice ? "written to the device" : "read into the data set") << ", "
            << result.commands.size() << " commands\n";
    for (const auto& [method, code] : result.actions)
      ctx.out << "  action  " << method << " -> " << code << "\n";
    // Names in the result are UTF-8 and the store is keyed in Windows-1252, hence the conversion;
    // a name without a value prints "-".
    const auto printValue = [&ctx](const std::string& name) {
      const std::string held = utf8ToCp1252(name);
      const auto value = ctx.session.values().get(held);
      ctx.out << "  " << name << " = "
              << (value ? markedValue(formatValue(*value), notAllowedReason(ctx.session, held))
                        : "-")
              << "\n";
    };
    for (const std::string& name : result.moved) printValue(name);
    if (!result.edited.empty() || !result.notWritten.empty()) {
      ctx.out << "edited in the data set, written each through its own command:\n";
      // For an edited name, the value that was sent is shown when editedValues holds it, and the
      // current value otherwise.
      for (const std::string& name : result.edited) {
        const auto sent = result.editedValues.find(name);
        if (sent == result.editedValues.end()) {
          printValue(name);
        } else {
          ctx.out << "  " << name << " = " << formatValue(sent->second) << "\n";
        }
      }
      for (const auto& [name, why] : result.notWritten)
        ctx.out << "  " << name << " not written: " << why << "\n";
    }
    // The write-lock line appears only on a download that read a lock value beforehand; "unread"
    // stands in when no value was read afterwards.
    if (toDevice && result.lockBefore) {
      ctx.out << "write lock: " << *result.lockBefore << " before, "
              << (result.lockAfter ? std::to_string(*result.lockAfter) : "unread") << " after\n";
    }
    for (const std::string& error : result.errors) ctx.out << "  error   " << error << "\n";
  }
  return result.ok() ? 0 : 1;
}

int runUpload(CommandContext& ctx) {
  return transfer(ctx, false);
}

int runDownload(CommandContext& ctx) {
  return transfer(ctx, true);
}

int runCompare(CommandContext& ctx) {
  LocalDevice device = openLocalDevice(ctx);
  DeviceAccess access(ctx.session, device.channel());
  DeviceAccessPort port(access);
  std::vector<CommandOutcome> sent;
  // Every exchange of the comparison is collected so that comparisonContact can record what was
  // sent to the device.
  port.observe([&sent](const CommandOutcome& outcome) { sent.push_back(outcome); });
  const size_t reportsBefore = ctx.session.reports().size();
  const auto rows = compareWithDevice(ctx.session, port, ctx.options.language, ctx.settings.edited);
  device.save();
  ctx.recordContact(comparisonContact(rows, sent, ctx.settings));
  printReports(ctx, reportsBefore);
  bool differs = false;
  for (const auto& row : rows) differs = differs || row.differs;
  if (ctx.options.json) {
    const nlohmann::json all = comparisonJson(rows);
    ctx.out << all.dump(2) << "\n";
  } else {
    // The starting widths are the lengths of the headers "name" (4), "label" (5) and "offline"
    // (7), so no column is narrower than its header.
    size_t nameWidth = 4, labelWidth = 5, offlineWidth = 7;
    std::vector<std::array<std::string, 4>> lines;
    for (const auto& row : rows) {
      // A missing offline value shows as "-", and a device value that could not be read shows its
      // error in parentheses.
      lines.push_back(
          {row.name, row.label,
           row.offline ? markedValue(formatValue(*row.offline), row.offlineNotAllowed) : "-",
           row.device ? markedValue(formatValue(*row.device), row.deviceNotAllowed)
                      : "(" + row.error + ")"});
      nameWidth = std::max(nameWidth, lines.back()[0].size());
      labelWidth = std::max(labelWidth, lines.back()[1].size());
      offlineWidth = std::max(offlineWidth, lines.back()[2].size());
    }
    // Pads with spaces up to the width and leaves longer text as it is; for example, pad("ab", 6)
    // gives "ab" followed by four spaces.
    auto pad = [](const std::string& text, size_t width) {
      return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
    };
    // The +2 leaves at least two spaces between columns.
    ctx.out << pad("name", nameWidth + 2) << pad("label", labelWidth + 2)
            << pad("offline", offlineWidth + 2) << "device\n";
    size_t count = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      ctx.out << pad(lines[i][0], nameWidth + 2) << pad(lines[i][1], labelWidth + 2)
              << pad(lines[i][2], offlineWidth + 2) << lines[i][3]
              << (rows[i].differs ? "  differs" : "") << "\n";
      if (rows[i].differs) ++count;
    }
    ctx.out << "\n" << count << " of " << rows.size() << " parameters differ\n";
  }
  // Exit code 1 means at least one parameter differs, in JSON mode as well.
  return differs ? 1 : 0;
}

const CommandRegistrar uploadRegistrar{
    {"upload", "read the device's parameters into the data set (\"&Upload Menu\")", nullptr,
     runUpload, true}};
const CommandRegistrar downloadRegistrar{
    {"download", "write the data set's parameters to the device (\"&Download Menu\")", nullptr,
     runDownload, true}};
const CommandRegistrar compareRegistrar{
    {"compare", "the data set against the device, one row per downloaded parameter", nullptr,
     runCompare}};

}  // namespace
}  // namespace host
