// ddhost upload / download / compare: the parameter set between the data set
// (--project) and the device (--device-file). The menus' names run the other
// way round from their labels; see docs/ddhost.md.
#include <unistd.h>

#include <array>
#include <iostream>

#include "host/cli/device_command.h"
#include "host/core/command_port.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/method_dialogs.h"
#include "host/core/text.h"
#include "host/core/transfers.h"

namespace host {
namespace {

// Progress on stderr, only for a person watching.
ProgressCallback terminalProgress(const char* what) {
  if (!isatty(STDERR_FILENO)) return {};
  return [what](const TransferProgress& p) {
    std::cerr << "\r" << what << " " << p.done << "/" << p.total << " " << p.variable << "\033[K"
              << (p.done == p.total ? "\n" : "") << std::flush;
  };
}

nlohmann::json resultJson(const TransferResult& result) {
  nlohmann::json actions = nlohmann::json::array();
  for (const auto& [method, code] : result.actions) {
    actions.push_back({{"method", method}, {"result", code}});
  }
  nlohmann::json commands = nlohmann::json::array();
  for (const CommandOutcome& sent : result.commands) {
    nlohmann::json error;
    if (sent.error)
      error = {
          {"code1", sent.error->code1}, {"code2", sent.error->code2}, {"text", sent.error->text}};
    nlohmann::json moved = nlohmann::json::array();
    for (const std::string& name : sent.moved) moved.push_back(cp1252ToUtf8(name));
    commands.push_back({{"command", cp1252ToUtf8(sent.command)},
                        {"slot", sent.slot},
                        {"index", sent.index},
                        {"error", error},
                        {"ignored", sent.ignored},
                        {"moved", moved}});
  }
  return {{"actions", actions},
          {"moved", result.moved},
          {"commands", commands},
          {"errors", result.errors}};
}

int transfer(CommandContext& ctx, bool toDevice) {
  LocalDevice device = openLocalDevice(ctx);
  DeviceAccess access(ctx.session, device.channel());
  DeviceAccessPort port(access);
  ScriptedDialogs dialogs({}, {});
  MethodRunHost runHost(ctx.session, access, dialogs);
  runHost.language = ctx.options.language;
  ActionRunner actions(runHost);
  const size_t reportsBefore = ctx.session.reports().size();
  const TransferResult result =
      toDevice ? downloadToDevice(ctx.session, actions, port, terminalProgress("download"))
               : uploadFromDevice(ctx.session, actions, port, terminalProgress("upload"));
  device.save();
  ctx.saveProject();
  printReports(ctx, reportsBefore);
  if (ctx.options.json) {
    ctx.out << resultJson(result).dump(2) << "\n";
  } else {
    ctx.out << (toDevice ? "download" : "upload") << ": " << result.moved.size() << " variables "
            << (toDevice ? "written to the device" : "read into the data set") << ", "
            << result.commands.size() << " commands\n";
    for (const auto& [method, code] : result.actions)
      ctx.out << "  action  " << method << " -> " << code << "\n";
    for (const std::string& name : result.moved) {
      const auto value = ctx.session.values().get(utf8ToCp1252(name));
      ctx.out << "  " << name << " = " << (value ? formatValue(*value) : "-") << "\n";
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
  const size_t reportsBefore = ctx.session.reports().size();
  const auto rows = compareWithDevice(ctx.session, port, ctx.options.language);
  device.save();
  printReports(ctx, reportsBefore);
  bool differs = false;
  for (const auto& row : rows) differs = differs || row.differs;
  if (ctx.options.json) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& row : rows) {
      nlohmann::json item = {
          {"name", row.name},
          {"label", row.label},
          {"offline", row.offline ? variantJson(*row.offline) : nlohmann::json()},
          {"device", row.device ? variantJson(*row.device) : nlohmann::json()},
          {"differs", row.differs}};
      if (!row.error.empty()) item["error"] = row.error;
      all.push_back(item);
    }
    ctx.out << all.dump(2) << "\n";
  } else {
    size_t nameWidth = 4, labelWidth = 5, offlineWidth = 7;
    std::vector<std::array<std::string, 4>> lines;
    for (const auto& row : rows) {
      lines.push_back({row.name, row.label, row.offline ? formatValue(*row.offline) : "-",
                       row.device ? formatValue(*row.device) : "(" + row.error + ")"});
      nameWidth = std::max(nameWidth, lines.back()[0].size());
      labelWidth = std::max(labelWidth, lines.back()[1].size());
      offlineWidth = std::max(offlineWidth, lines.back()[2].size());
    }
    auto pad = [](const std::string& text, size_t width) {
      return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
    };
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
  return differs ? 1 : 0;
}

const CommandRegistrar uploadRegistrar{
    {"upload", "read the device's parameters into the data set (\"&Upload Menu\")", nullptr,
     runUpload,
     true}};
const CommandRegistrar downloadRegistrar{
    {"download", "write the data set's parameters to the device (\"&Download Menu\")", nullptr,
     runDownload,
     true}};
const CommandRegistrar compareRegistrar{
    {"compare", "the data set against the device, one row per downloaded parameter", nullptr,
     runCompare}};

}  // namespace
}  // namespace host
