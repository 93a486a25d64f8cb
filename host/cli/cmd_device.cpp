// ddhost device [--level covered|free]: the simulated device's directory as
// the host reads it, and every record of its memory with the values the
// host's read commands decode from it.
#include <iomanip>
#include <map>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/device_access.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {
namespace {

// Empty unless --level was given; runDevice then sets the device's level before the directory or
// any record is read.
std::string levelOption;

using Address = std::pair<int, int>;  // slot, absolute index

// The read commands of the catalogue by the record they address.
std::map<Address, std::vector<const ItemEntry*>> readCommandsByAddress(Session& session,
                                                                       DeviceAccess& access) {
  // Keyed by slot and absolute index, so each record of the device memory can look up the commands
  // that read it.
  std::map<Address, std::vector<const ItemEntry*>> byAddress;
  for (const CommandRelation& relation : session.relations()) {
    // A relation whose reply names no parameter is skipped, since its command has nothing to
    // decode from a record.
    if (relation.reply.empty()) continue;
    const ItemEntry* command = session.find(relation.command);
    if (command == nullptr) continue;
    // Commands that DeviceAccess cannot place at a slot and index are left out.
    const std::optional<CommandAddress> address = access.addressOf(*command);
    if (!address) continue;
    auto& list = byAddress[{address->slot, address->index}];
    // Several relations can name the same command, but each command is listed once per address.
    if (std::find(list.begin(), list.end(), command) == list.end()) list.push_back(command);
  }
  return byAddress;
}

// Indexed by the same 0 to 3 order as the kinds array in directoryJson.
const char* kBlockNames[] = {"physical", "transducer", "function", "link objects"};

nlohmann::json directoryJson(const DeviceDirectory& directory) {
  nlohmann::json blocks = nlohmann::json::array();
  const std::vector<BlockAddress>* kinds[] = {&directory.physical, &directory.transducer,
                                              &directory.function, &directory.linkObjects};
  // Numbering restarts at 1 for each kind: two function blocks get numbers 1 and 2, and the first
  // transducer block is again 1.
  for (int kind = 0; kind < 4; ++kind) {
    int number = 0;
    for (const BlockAddress& block : *kinds[kind]) {
      blocks.push_back({{"block", kBlockNames[kind]},
                        {"number", ++number},
                        {"slot", block.slot},
                        {"startIndex", block.startIndex},
                        {"parameters", block.parameters}});
    }
  }
  return blocks;
}

// An unreadable directory still lists every record but makes the command end with status 1.
int runDevice(CommandContext& ctx) {
  LocalDevice device = openLocalDevice(ctx);
  if (!levelOption.empty()) device.device().setLevel(levelFromName(levelOption));
  DeviceAccess access(ctx.session, device.channel());
  // Only reports added after this point are printed, not the session's earlier ones.
  const size_t reportsBefore = ctx.session.reports().size();
  // A null result is shown as "unreadable" in the text output and as null in the JSON.
  const DeviceDirectory* directory = access.directory();
  const auto readers = readCommandsByAddress(ctx.session, access);

  nlohmann::json records = nlohmann::json::array();
  // The readable lines of each record's values, in record order.
  std::vector<std::vector<std::string>> valueLines;
  // valueLines gets one entry per record, even when that entry is empty, so valueLines[i] belongs
  // to records[i] when the text is printed.
  for (const pa::RecordInfo& record : device.device().records()) {
    nlohmann::json values = nlohmann::json::object();
    nlohmann::json commands = nlohmann::json::array();
    std::vector<std::string>& lines = valueLines.emplace_back();
    const auto it = readers.find({record.slot, record.index});
    if (it != readers.end()) {
      for (const ItemEntry* command : it->second) {
        commands.push_back(cp1252ToUtf8(command->name));
        try {
          for (const auto& [name, value] : access.decode(*command, record.bytes)) {
            const std::string utf8 = cp1252ToUtf8(name);
            // When two commands decode the same name, the text keeps the line of the first value
            // while the JSON holds the last one assigned.
            if (!values.contains(utf8)) lines.push_back(utf8 + " = " + formatValue(value));
            values[utf8] = variantJson(value);
          }
        } catch (const std::invalid_argument&) {
          // A record whose length the command does not expect shows no values.
          lines.push_back(cp1252ToUtf8(command->name) + ": the record's length differs");
        }
      }
    }
    records.push_back({{"slot", record.slot},
                       {"index", record.index},
                       {"block", pa::blockName(record.block)},
                       {"relativeIndex", record.relativeIndex},
                       {"name", record.name},
                       {"writable", record.writable},
                       {"length", record.bytes.size()},
                       {"hex", pdu::hex(record.bytes, "")},
                       {"commands", commands},
                       {"values", values}});
  }
  // The device is saved and the reports are printed before any of this command's own output.
  device.save();
  printReports(ctx, reportsBefore);

  const char* level = levelName(device.device().level());
  if (ctx.options.json) {
    ctx.out << nlohmann::json{{"level", level},
                              {"directory",
                               directory ? directoryJson(*directory) : nlohmann::json(nullptr)},
                              {"records", records}}
                   .dump(2)
            << "\n";
    // The exit status is 1 whenever the directory could not be read.
    return directory ? 0 : 1;
  }
  ctx.out << "level " << level << "\n";
  if (directory == nullptr) {
    ctx.out << "directory: unreadable\n";
  } else {
    ctx.out << "directory (slot 1, index 0)\n";
    // The text output walks the same JSON the --json output uses, so both show the same blocks and
    // numbers.
    for (const auto& block : directoryJson(*directory)) {
      ctx.out << "  " << std::left << std::setw(13) << block["block"].get<std::string>()
              << block["number"] << "  slot " << block["slot"] << "  start index "
              << block["startIndex"] << "  " << block["parameters"] << " parameters\n";
    }
  }
  ctx.out << "records\n";
  for (size_t i = 0; i < records.size(); ++i) {
    const nlohmann::json& record = records[i];
    // The index is dumped to text first so that setw pads it to three places.
    ctx.out << "  slot " << record["slot"] << " index " << std::setw(3) << record["index"].dump()
            << "  " << record["block"].get<std::string>() << " " << record["relativeIndex"] << " "
            << record["name"].get<std::string>() << "  " << record["length"] << " bytes"
            << (record["writable"].get<bool>() ? "" : ", read-only") << "\n";
    // The JSON hex is written with an empty separator; it is turned back into bytes here and
    // printed in pdu::hex's default form.
    ctx.out << "    " << pdu::hex(pdu::fromHex(record["hex"].get<std::string>())) << "\n";
    for (const std::string& line : valueLines[i]) ctx.out << "    " << line << "\n";
  }
  return directory ? 0 : 1;
}

const CommandRegistrar registrar{{"device", "show the simulated device's directory and memory",
                                  [](CLI::App& sub) {
                                    // IsMember lets only "covered" or "free" through to
                                    // levelFromName.
                                    sub.add_option("--level", levelOption,
                                                   "put the fork in the product or in air")
                                        ->check(CLI::IsMember({"covered", "free"}));
                                  },
                                  runDevice}};

}  // namespace
}  // namespace host
