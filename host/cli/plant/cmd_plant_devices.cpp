// ddhost plant add|remove|list: the devices of the plant.
#include <nlohmann/json.hpp>

#include "host/cli/command_options.h"
#include "host/cli/plant/plant_command.h"
#include "host/core/atomic_file.h"
#include "host/core/module_info.h"
#include "host/core/plant/plant_data_set.h"
#include "host/core/project_file.h"

namespace host {
namespace {

// Options of `plant add`, filled by the CLI11 options bound in addRegistrar and read by runAdd
// through the single global `add`. The tag, segment and address options are marked required, so
// the parser rejects the command before runAdd is reached if any of them is missing.
struct AddArguments {
  std::string tag;
  std::string segment;
  int address = -1;
  std::string from;
} add;

// Fills the session's values, then builds the data set from them and stores the device with it.
// Without --from, the session's values are used as they stand. With --from, a project file is
// loaded into the session first.
int runAdd(CommandContext& ctx, plant::PlantStore& store) {
  // The data set: the module's defaults, or a project file's values, each
  // through the value checker as a project file is loaded.
  if (!add.from.empty()) {
    // A missing --from file becomes a usage error here, before loadProject is reached.
    if (!readFileIfExists(add.from)) throw UsageError("--from " + add.from + ": no such file");
    loadProject(add.from, ctx.session);
  }
  // The module version comes from the module info's "versionA" key; if that key is absent, the
  // device is stored with an empty version.
  const std::string version = moduleInfoJson(ctx.session.module()).value("versionA", "");
  const auto dataSet = plant::dataSetOf(ctx.session.values());
  // "plant add" is passed as the change's source; the history command reads this kind of label
  // back (it tests for "plant remove").
  store.addDevice({add.tag, add.segment, add.address, version}, dataSet, "plant add");
  if (ctx.options.json) {
    // "parameters" is only the number of entries in the data set, not the values themselves.
    ctx.out << nlohmann::json{{"tag", add.tag},
                              {"segment", add.segment},
                              {"address", add.address},
                              {"moduleVersion", version},
                              {"parameters", dataSet.size()}}
                   .dump(2)
            << "\n";
  } else {
    ctx.out << "added " << add.tag << ": segment " << add.segment << ", address " << add.address
            << ", " << dataSet.size() << " parameters\n";
  }
  return 0;
}

// Filled by the required positional of the remove subcommand.
std::string removeTag;

int runRemove(CommandContext& ctx, plant::PlantStore& store) {
  // "removed" is reported only if removeDevice returns normally.
  store.removeDevice(removeTag, "plant remove");
  if (ctx.options.json) {
    ctx.out << nlohmann::json{{"tag", removeTag}, {"removed", true}}.dump(2) << "\n";
  } else {
    ctx.out << "removed " << removeTag << "\n";
  }
  return 0;
}

// Empty means no filter: every segment is listed.
std::string listSegment;

// A device with no transfer yet shows JSON null rather than an empty string.
nlohmann::json optionalJson(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// Pads with spaces up to width and never truncates, so an over-long value pushes the rest of its
// row right. For example, padded("ab", 5) gives "ab   ", and padded("abcdef", 5) gives "abcdef".
std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

int runList(CommandContext& ctx, plant::PlantStore& store) {
  std::optional<std::string> segment;
  if (!listSegment.empty()) {
    // The filter is validated before any output is started.
    plant::checkSegment(listSegment);
    segment = listSegment;
  }
  // Any number of devices: spooled, not held.
  std::ostream& out = ctx.largeOut();
  if (ctx.options.json) {
    // Written row by row as the devices arrive.
    out << "[";
    bool first = true;
    // `first` decides whether a comma precedes the row, so the array stays valid JSON without
    // holding the rows.
    store.listDevices(segment, [&](const plant::PlantDevice& device) {
      const nlohmann::json row = {{"tag", device.tag},
                                  {"segment", device.segment},
                                  {"address", device.address},
                                  {"moduleVersion", device.moduleVersion},
                                  {"state", device.state},
                                  {"lastUpload", optionalJson(device.lastUpload)},
                                  {"lastDownload", optionalJson(device.lastDownload)}};
      out << (first ? "\n  " : ",\n  ") << row.dump();
      first = false;
    });
    // No devices gives "[]" on one line; otherwise the bracket closes on its own line.
    out << (first ? "]\n" : "\n]\n");
    return 0;
  }
  // The widths come from a separate pass over the same filter, so the header can be laid out
  // before the rows stream.
  const plant::ListWidths widths = store.listWidths(segment);
  // Each column is at least its header's width plus a two-space gap. For example, with a longest
  // tag of 8 the column is 10 wide, and with no devices it is max(0,3)+2 = 5.
  const size_t tagWidth = std::max<size_t>(widths.tag, 3) + 2;
  const size_t segmentWidth = std::max<size_t>(widths.segment, 7) + 2;
  const size_t versionWidth = std::max<size_t>(widths.moduleVersion, 6) + 2;
  constexpr size_t kStateWidth = 16;  // "edited offline" and the like
  constexpr size_t kTimeWidth = 26;   // 2026-05-01T08:30:00.000Z
  // The address column is fixed at 9: the 7 letters of "address" plus the gap.
  out << padded("tag", tagWidth) << padded("segment", segmentWidth) << padded("address", 9)
      << padded("module", versionWidth) << padded("state", kStateWidth)
      << padded("last upload", kTimeWidth) << "last download\n";
  store.listDevices(segment, [&](const plant::PlantDevice& device) {
    out << padded(device.tag, tagWidth) << padded(device.segment, segmentWidth)
        << padded(std::to_string(device.address), 9) << padded(device.moduleVersion, versionWidth)
        << padded(device.state, kStateWidth) << padded(device.lastUpload.value_or("-"), kTimeWidth)
        << device.lastDownload.value_or("-") << "\n";
  });
  // The total comes from listWidths, not from counting rows as they stream; exactly 1 gets the
  // singular.
  out << widths.devices << (widths.devices == 1 ? " device\n" : " devices\n");
  return 0;
}

// Built during static initialisation, this object appends the subcommand to plantSubcommands();
// its options write into the file's globals.
const PlantSubcommandRegistrar addRegistrar{
    {"add", "add a device: TAG --segment S --address A [--from p.json]",
     [](CLI::App& sub) {
       sub.add_option("tag", add.tag, "the device's tag, unique in the plant")->required();
       sub.add_option("--segment", add.segment, "the bus segment it is on")->required();
       sub.add_option("--address", add.address, "its bus address, 0..126, unique on the segment")
           ->required();
       sub.add_option("--from", add.from,
                      "a project file whose values become the data set (default: the module's "
                      "defaults)");
     },
     runAdd}};

const PlantSubcommandRegistrar removeRegistrar{
    {"remove", "remove a device and its data set (the history stays)",
     [](CLI::App& sub) { sub.add_option("tag", removeTag, "the device's tag")->required(); },
     runRemove}};

const PlantSubcommandRegistrar listRegistrar{
    {"list", "the devices: tag, segment, address, module version, state, last transfers",
     [](CLI::App& sub) {
       sub.add_option("--segment", listSegment, "only the devices of this segment");
     },
     runList}};

}  // namespace
}  // namespace host
