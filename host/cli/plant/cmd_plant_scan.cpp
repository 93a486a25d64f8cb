// ddhost --plant DB --bus DIR plant scan [--segment S]: what answers on the
// bus, and which of it the plant does not hold yet.
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/cli/command_options.h"
#include "host/cli/plant/plant_command.h"
#include "host/core/bus_scan.h"

namespace host {
namespace {

// Empty means every known segment is scanned.
std::string scanSegmentOption;

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Scans each segment and shows every station reported, marking the ones the plant does not hold
// yet. It also lists plant devices the scan skipped as silent.
int runScan(CommandContext& ctx, plant::PlantStore& store) {
  if (ctx.options.bus.empty()) throw UsageError("plant scan needs --bus DIR");
  std::vector<std::string> segments;
  if (!scanSegmentOption.empty()) {
    plant::checkSegment(scanSegmentOption);
    segments.push_back(scanSegmentOption);
  } else {
    // The bus's segments and the plant's, where nothing may answer yet.
    std::set<std::string> both;
    // The std::set both removes duplicate segments and sorts them, so segments are scanned in name
    // order.
    for (const std::string& segment : busSegments(ctx.options.bus)) both.insert(segment);
    store.listDevices(std::nullopt,
                      [&both](const plant::PlantDevice& device) { both.insert(device.segment); });
    segments.assign(both.begin(), both.end());
  }
  const BusTiming timing = busTimingFromName(ctx.options.busTiming);
  nlohmann::json rows = nlohmann::json::array();
  size_t answering = 0, newOnes = 0;
  if (!ctx.options.json) {
    ctx.out << padded("segment", 9) << padded("address", 9) << padded("maker", 7)
            << padded("device", 18) << padded("software", 10) << "plant tag\n";
  }
  for (const std::string& segment : segments) {
    // The plant's devices of the segment by address: one segment's worth.
    std::map<int, std::string> inPlant;
    // Only one segment's plant devices are held at a time, keyed by address for the lookups in
    // `show`.
    store.listDevices(
        segment, [&](const plant::PlantDevice& device) { inPlant[device.address] = device.tag; });
    // "New" means no plant device at that address on this segment. Only answering stations count
    // toward the totals.
    const auto show = [&](const ScannedStation& station) {
      const auto known = inPlant.find(station.address);
      const bool isNew = known == inPlant.end();
      if (station.answers) ++answering;
      if (station.answers && isNew) ++newOnes;
      if (ctx.options.json) {
        nlohmann::json row = {
            {"segment", station.segment},
            {"address", station.address},
            {"answers", station.answers},
            {"tag", isNew ? nlohmann::json(nullptr) : nlohmann::json(known->second)}};
        if (station.answers) {
          row["manufacturer"] = station.manufacturer;
          row["deviceId"] = station.deviceId;
          row["softwareRevision"] = station.softwareRevision;
          row["serialNumber"] = station.serialNumber;
          row["tagDesc"] = station.tagDesc;
          row["blocks"] = station.blocks;
        } else {
          row["error"] = station.error;
        }
        rows.push_back(row);
        return;
      }
      ctx.out << padded(station.segment, 9) << padded(std::to_string(station.address), 9);
      if (station.answers) {
        ctx.out << padded(std::to_string(station.manufacturer), 7) << padded(station.deviceId, 18)
                << padded(station.softwareRevision, 10);
      } else {
        // 35 = 7 + 18 + 10: the error spans the maker, device and software columns.
        ctx.out << padded("(" + station.error + ")", 35);
      }
      ctx.out << (isNew ? std::string("not in the plant") : known->second) << "\n";
    };
    // `next` is the lowest address not yet passed. showSilentBefore prints "no answer" rows only
    // for plant devices below the given address. For example, with plant devices at 3 and 5 and a
    // scan reporting 4, the output is 3 (no answer), then 4, then 5 at the end. This relies on
    // stations arriving in ascending address order.
    int next = 0;
    const auto showSilentBefore = [&](int address) {
      for (; next < address; ++next) {
        if (inPlant.count(next) == 0) continue;
        ScannedStation station;
        station.segment = segment;
        station.address = next;
        station.error = "no answer";
        show(station);
      }
    };
    scanSegment(ctx.options.bus, segment, timing, [&](const ScannedStation& station) {
      showSilentBefore(station.address);
      next = station.address + 1;
      show(station);
    });
    // Flushes plant devices above the last reported station, up to the highest address.
    showSilentBefore(plant::kHighestAddress + 1);
  }
  if (ctx.options.json) {
    ctx.out << rows.dump(2) << "\n";
  } else {
    // The totals count only answering stations; silent plant devices are not included.
    ctx.out << answering << (answering == 1 ? " device answers, " : " devices answer, ") << newOnes
            << " not in the plant\n";
  }
  return 0;
}

const PlantSubcommandRegistrar scanRegistrar{
    {"scan", "what answers on the bus (--bus DIR) and what the plant does not hold yet",
     [](CLI::App& sub) { sub.add_option("--segment", scanSegmentOption, "only this segment"); },
     runScan}};

}  // namespace
}  // namespace host
