// What answers on a simulated bus segment: each address with a device file
// (simulated_bus.h) is asked for its directory and, in the Physical Block it
// points at, its identity, the way a master's live list and a first look at
// each station would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/simulated_bus.h"

namespace host {

struct ScannedStation {
  std::string segment;
  int address = 0;
  bool answers = false;
  std::string error;  // why it gives no identity (answers false)
  // Identity, as the device reports it (UTF-8, trailing blanks and NULs
  // dropped).
  int manufacturer = 0;  // DEVICE_MAN_ID
  std::string deviceId;  // DEVICE_ID
  std::string softwareRevision;
  std::string serialNumber;
  std::string tagDesc;
  int blocks = 0;  // in the directory
};

// The segments of the bus folder, in name order (folders whose names are
// segment names).
std::vector<std::string> busSegments(const std::string& bus);

// Every address of the segment with a device file, in address order.
void scanSegment(const std::string& bus, const std::string& segment, BusTiming timing,
                 const std::function<void(const ScannedStation&)>& onStation);

}  // namespace host
