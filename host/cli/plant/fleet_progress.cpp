/*
 * Writes each fleet event to stderr. Off a terminal, it prints one line per finished device and
 * nothing when a device starts. On a terminal, it keeps the latest line for each segment in order
 * of first appearance, moves the cursor back up over the lines drawn last time, and redraws them
 * all, so each segment's line updates in place.
 */
#include "host/cli/plant/fleet_progress.h"

#include <algorithm>
#include <iostream>

#include "host/core/terminal_text.h"

namespace host {

void FleetProgress::operator()(const plant::FleetEvent& event) {
  const plant::FleetDevice& device = event.device;
  const std::string count = std::to_string(event.done) + "/" + std::to_string(event.total);
  std::string line = "segment " + device.segment + "  " + count + "  " + device.tag + "  ";
  // A null outcome means the device has just started.
  if (event.outcome == nullptr) {
    line += operation_ + "...";
  } else {
    line += (event.outcome->ok ? "" : "failed: ") + event.outcome->summary;
  }
  // Control characters in a summary are escaped so that they cannot break the line count the
  // redraw depends on.
  line = escapedControls(line, LineBreaks::Escaped);
  if (!terminal_) {
    if (event.outcome != nullptr) std::cerr << line << "\n" << std::flush;
    return;
  }
  if (std::find(order_.begin(), order_.end(), device.segment) == order_.end()) {
    order_.push_back(device.segment);
  }
  lines_[device.segment] = line;
  // Back to the first segment's line, then every line anew.
  if (drawn_ > 0) std::cerr << "\033[" << drawn_ << "A";
  for (const std::string& segment : order_) std::cerr << "\r" << lines_[segment] << "\033[K\n";
  drawn_ = order_.size();
  std::cerr << std::flush;
}

}  // namespace host
