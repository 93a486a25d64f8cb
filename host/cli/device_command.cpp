/*
 * Decides which device file a command talks to and opens it. Without --bus it uses --device-file
 * and no segment lock. With --bus, the plant data set's bus place picks both the file and the
 * segment's lock. A LocalDevice rejection of the file becomes a UsageError. Reports are printed
 * converted from CP-1252 with control characters escaped.
 */
#include "host/cli/device_command.h"

#include <iostream>
#include <stdexcept>

#include "host/core/terminal_text.h"
#include "host/core/text.h"

namespace host {

DeviceFilePlace deviceFilePlace(const CommandContext& ctx) {
  const GlobalOptions& options = ctx.options;
  if (options.bus.empty()) return {options.deviceFile, {}};
  const std::optional<BusPlace> place = ctx.dataSet ? ctx.dataSet->busPlace() : std::nullopt;
  if (!place) throw UsageError("--bus DIR talks to a plant device: give --plant DB --tag TAG");
  return {busDeviceFile(options.bus, place->segment, place->address, true),
          busSegmentLock(options.bus, place->segment)};
}

LocalDevice openLocalDevice(const CommandContext& ctx) {
  const BusTiming timing = busTimingFromName(ctx.options.busTiming);
  const DeviceFilePlace place = deviceFilePlace(ctx);
  try {
    return LocalDevice(place.file, place.segmentLock, timing);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

void printReports(const CommandContext& ctx, std::size_t first) {
  const std::vector<std::string>& reports = ctx.session.reports();
  // A `first` at or past the end of the reports prints nothing.
  for (std::size_t i = first; i < reports.size(); ++i) {
    std::cerr << "ddhost: " << escapedControls(cp1252ToUtf8(reports[i]), LineBreaks::Escaped)
              << "\n";
  }
}

}  // namespace host
