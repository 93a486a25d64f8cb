// How a fleet operation shows its progress on stderr: on a terminal one
// line per segment, redrawn in place; else one plain line per device done.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/core/plant/fleet_run.h"

namespace host {

class FleetProgress {
 public:
  FleetProgress(std::string operation, bool terminal)
      : operation_(std::move(operation)), terminal_(terminal) {}
  void operator()(const plant::FleetEvent& event);

 private:
  std::string operation_;
  bool terminal_;
  std::vector<std::string> order_;            // segments, in order of first news
  std::map<std::string, std::string> lines_;  // by segment
  size_t drawn_ = 0;                          // lines on the screen so far
};

}  // namespace host
