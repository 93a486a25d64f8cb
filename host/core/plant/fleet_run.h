// One operation over many plant devices, as a master works a PA network:
// the segments in parallel (one thread each), the devices of a segment one
// after another, so that a segment carries one transaction at a time. A
// device that fails is reported and the others are still done.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host::plant {

struct FleetDevice {
  std::string tag;
  std::string segment;
  int address = 0;
};

struct FleetOutcome {
  bool ok = false;
  std::string summary;  // one line: what was done, or why it failed
  std::string detail;   // what the device's operation gave (JSON text), "" for none
};

struct FleetEvent {
  const FleetDevice& device;
  size_t done = 0;                        // on its segment, this device included once finished
  size_t total = 0;                       // devices on its segment
  const FleetOutcome* outcome = nullptr;  // nothing while the device is being worked on
};

// Runs `work` for every device and returns the outcomes in the devices'
// order. `onEvent` hears of each device's start and end, one call at a time.
// An exception out of `work` is that device's failure.
std::vector<FleetOutcome> runFleet(const std::vector<FleetDevice>& devices,
                                   const std::function<FleetOutcome(const FleetDevice&)>& work,
                                   const std::function<void(const FleetEvent&)>& onEvent);

}  // namespace host::plant
