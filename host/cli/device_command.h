// What the commands that talk to the device share: the simulated device of
// --device-file, opened with bad files refused as bad input, and the
// reports a command leaves on stderr.
#pragma once

#include <cstddef>

#include "host/cli/command.h"
#include "host/core/local_device.h"

namespace host {

// The device file a command talks to: the plant device's place on the bus
// (--bus), else --device-file; and for the first the segment's lock file.
struct DeviceFilePlace {
  std::string file;
  std::string segmentLock;
};
DeviceFilePlace deviceFilePlace(const CommandContext& ctx);

// The device of --device-file (factory data without one). A file that is no
// device file is a UsageError.
LocalDevice openLocalDevice(const CommandContext& ctx);

// Writes the session's reports from `first` on to stderr, one line each
// starting "ddhost: ".
void printReports(const CommandContext& ctx, std::size_t first);

}  // namespace host
