#include "host/cli/device_command.h"

#include <iostream>
#include <stdexcept>

#include "host/core/terminal_text.h"
#include "host/core/text.h"

namespace host {

namespace {

// The device file of the plant device's place on the bus (--bus), else
// --device-file; and the segment's lock file for the first.
std::pair<std::string, std::string> deviceFileOf(const CommandContext& ctx) {
  const GlobalOptions& options = ctx.options;
  if (options.bus.empty()) return {options.deviceFile, {}};
  const std::optional<BusPlace> place = ctx.dataSet ? ctx.dataSet->busPlace() : std::nullopt;
  if (!place) throw UsageError("--bus DIR talks to a plant device: give --plant DB --tag TAG");
  return {busDeviceFile(options.bus, place->segment, place->address, true),
          busSegmentLock(options.bus, place->segment)};
}

}  // namespace

LocalDevice openLocalDevice(const CommandContext& ctx) {
  const BusTiming timing = busTimingFromName(ctx.options.busTiming);
  const auto place = deviceFileOf(ctx);
  try {
    return LocalDevice(place.first, place.second, timing);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

void printReports(const CommandContext& ctx, std::size_t first) {
  const std::vector<std::string>& reports = ctx.session.reports();
  for (std::size_t i = first; i < reports.size(); ++i) {
    std::cerr << "ddhost: " << escapedControls(cp1252ToUtf8(reports[i]), LineBreaks::Escaped)
              << "\n";
  }
}

}  // namespace host
