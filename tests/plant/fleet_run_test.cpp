// The fleet runner's order (segments in parallel, one device at a time on a
// segment) and the PA bus's time model.
#include "host/core/plant/fleet_run.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "host/core/simulated_bus.h"

namespace plant_test {
namespace {

using host::plant::FleetDevice;
using host::plant::FleetOutcome;

TEST(FleetRun, SegmentsRunTogetherAndEachSegmentOneDeviceAtATime) {
  const std::vector<FleetDevice> devices = {
      {"A1", "a", 1}, {"B1", "b", 1}, {"A2", "a", 2}, {"C1", "c", 1}, {"B2", "b", 2}};
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, int> busy;  // devices being worked on, by segment
  int segmentsStarted = 0;
  bool allMet = true;
  std::vector<std::string> order;
  const auto outcomes =
      host::plant::runFleet(devices,
                            [&](const FleetDevice& device) {
                              std::unique_lock<std::mutex> lock(mutex);
                              EXPECT_EQ(++busy[device.segment], 1) << device.tag;
                              order.push_back(device.tag);
                              // The first device of every segment waits until all three have
                              // started: they only can when the segments run side by side.
                              if (device.address == 1) {
                                ++segmentsStarted;
                                changed.notify_all();
                                allMet = changed.wait_for(lock, std::chrono::seconds(20), [&] {
                                  return segmentsStarted == 3;
                                }) && allMet;
                              }
                              --busy[device.segment];
                              if (device.tag == "B1") throw std::runtime_error("no answer");
                              return FleetOutcome{true, device.tag + " done", {}};
                            },
                            {});
  EXPECT_TRUE(allMet);
  ASSERT_EQ(outcomes.size(), devices.size());
  // In the devices' order; a failure is that device's alone.
  EXPECT_TRUE(outcomes[0].ok);
  EXPECT_FALSE(outcomes[1].ok);
  EXPECT_EQ(outcomes[1].summary, "no answer");
  EXPECT_TRUE(outcomes[4].ok);
  EXPECT_EQ(outcomes[4].summary, "B2 done");
  // A segment keeps its devices' order.
  const auto at = [&order](const std::string& tag) {
    return std::find(order.begin(), order.end(), tag) - order.begin();
  };
  EXPECT_LT(at("A1"), at("A2"));
  EXPECT_LT(at("B1"), at("B2"));
}

TEST(FleetRun, EventsCountEachSegmentOnItsOwn) {
  const std::vector<FleetDevice> devices = {{"A1", "a", 1}, {"A2", "a", 2}, {"B1", "b", 1}};
  std::vector<std::string> events;
  host::plant::runFleet(
      devices,
      [](const FleetDevice&) {
        return FleetOutcome{true, "ok", {}};
      },
      [&events](const host::plant::FleetEvent& event) {
        if (event.device.segment == "a") {
          events.push_back(event.device.tag + " " + std::to_string(event.done) + "/" +
                           std::to_string(event.total) + (event.outcome ? " done" : ""));
        }
      });
  EXPECT_EQ(events, (std::vector<std::string>{"A1 0/2", "A1 1/2 done", "A2 1/2", "A2 2/2 done"}));
}

TEST(PaBusTiming, TelegramsAtElevenBitsAByteAndTheReactionTime) {
  using std::chrono::microseconds;
  // (PDU + 11 frame bytes) x 11 bits at 31.25 kbit/s.
  EXPECT_EQ(host::paTelegramTime(4), microseconds(5280));     // a read request: 15 bytes
  EXPECT_EQ(host::paTelegramTime(0), microseconds(3872));     // the frame alone
  EXPECT_EQ(host::paTelegramTime(244), microseconds(89760));  // the longest: 240 data bytes
  // A read of a 16-byte record: request, reaction, response of 20 bytes.
  EXPECT_EQ(host::paExchangeTime(4, 20), microseconds(5280 + 10000 + 10912));
}

// A device that answers every request with the request itself.
class EchoChannel final : public dpv1::Channel {
 public:
  dpv1::Pdu transact(const dpv1::Pdu& request) override { return request; }
};

TEST(PaBusTiming, TheGateCountsTheModelledTimeOfEachExchange) {
  EchoChannel echo;
  host::BusGate untimed(echo, "", host::BusTiming::kNone);
  untimed.transact({0x5E, 0, 16, 240});
  EXPECT_EQ(untimed.busTime().count(), 0);

  host::BusGate gate(echo, "", host::BusTiming::kPa);
  gate.transact({0x5E, 0, 16, 240});
  gate.transact({0x5F, 0, 18, 2, 0, 0});
  EXPECT_EQ(gate.busTime(), host::paExchangeTime(4, 4) + host::paExchangeTime(6, 6));
}

}  // namespace
}  // namespace plant_test
