/*
 * Runs one job per device with one thread per segment: a segment's devices are worked in the order
 * they were given, so a segment carries one transaction at a time. Each outcome goes into the slot
 * at its device's index, so no two threads write the same slot. Events pass through one mutex so
 * that `onEvent` runs one call at a time. Each device gets two events: done = n with no outcome
 * before it is worked, and done = n + 1 with its outcome after.
 */
#include "host/core/plant/fleet_run.h"

#include <map>
#include <mutex>
#include <thread>

namespace host::plant {

std::vector<FleetOutcome> runFleet(const std::vector<FleetDevice>& devices,
                                   const std::function<FleetOutcome(const FleetDevice&)>& work,
                                   const std::function<void(const FleetEvent&)>& onEvent) {
  std::map<std::string, std::vector<size_t>> bySegment;
  for (size_t i = 0; i < devices.size(); ++i) bySegment[devices[i].segment].push_back(i);
  std::vector<FleetOutcome> outcomes(devices.size());
  std::mutex eventTurn;
  const auto tell = [&](const FleetEvent& event) {
    if (!onEvent) return;
    std::lock_guard<std::mutex> turn(eventTurn);
    onEvent(event);
  };
  const auto workSegment = [&](const std::vector<size_t>& queue) {
    for (size_t n = 0; n < queue.size(); ++n) {
      const FleetDevice& device = devices[queue[n]];
      tell({device, n, queue.size(), nullptr});
      FleetOutcome& outcome = outcomes[queue[n]];
      try {
        outcome = work(device);
      } catch (const std::exception& e) {
        outcome = {false, e.what(), {}};
      }
      tell({device, n + 1, queue.size(), &outcome});
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(bySegment.size());
  const auto joinAll = [&threads] {
    for (std::thread& thread : threads) thread.join();
  };
  // Every started thread must be joined before `threads` is destroyed, because a joinable
  // std::thread's destructor calls std::terminate; that is why the threads already running are
  // joined before the failed start is rethrown.
  try {
    for (const auto& entry : bySegment) threads.emplace_back(workSegment, std::cref(entry.second));
  } catch (...) {
    joinAll();  // a thread that could not start: the others finish first
    throw;
  }
  joinAll();
  return outcomes;
}

}  // namespace host::plant
