// The device under a stream of random, truncated and nearly right PDUs over
// every slot and index: every answer is a well-formed PDU, a refused write
// leaves the memory as it was, and the device still answers correctly after.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "device/dpv1_check.h"
#include "device/simulated_device.h"
#include "tests/support/device_bus.h"

namespace {

using device_bus::Bytes;

constexpr int kCases = 120000;
constexpr std::uint32_t kSeed = 20261213;

class PduSource {
 public:
  explicit PduSource(const std::vector<pa::RecordInfo>& records) : records_(records) {}

  dpv1::Pdu next(int n) {
    switch (pick(5)) {
      case 0:  // a read of every slot and index in turn
        return {dpv1::kRead, static_cast<std::uint8_t>((n / 256) % 4),
                static_cast<std::uint8_t>(n % 256), byte()};
      case 1:  // a write of a real record with its length: random or factory bytes
      {
        const pa::RecordInfo& r = records_[pick(records_.size())];
        return device_bus::writeRequest(r.slot, r.index,
                                        pick(2) == 0 ? randomBytes(r.bytes.size()) : r.bytes);
      }
      case 2:  // a write of any length anywhere
        return device_bus::writeRequest(byte() % 3, byte(), randomBytes(pick(48)));
      case 3:  // a right PDU cut short or with its length byte off
      {
        const pa::RecordInfo& r = records_[pick(records_.size())];
        dpv1::Pdu pdu = device_bus::writeRequest(r.slot, r.index, r.bytes);
        if (pick(2) == 0)
          pdu.resize(pick(pdu.size()));
        else
          pdu[3] = byte();
        if (!pdu.empty() && pick(2) == 0) pdu[0] = dpv1::kRead;
        return pdu;
      }
      default:  // noise
        return randomBytes(pick(12));
    }
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(pick(256)); }
  Bytes randomBytes(std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = byte();
    return b;
  }

  const std::vector<pa::RecordInfo>& records_;
  std::mt19937 rng_{kSeed};
};

TEST(DeviceRandomPdus, EveryAnswerIsWellFormedAndRefusalsChangeNothing) {
  pa::SimulatedDevice device;
  const std::vector<pa::RecordInfo> layout = device.records();
  PduSource source(layout);
  int positive = 0;
  std::set<std::uint8_t> refusals;
  for (int n = 0; n < kCases; ++n) {
    const dpv1::Pdu request = source.next(n);
    const bool watch = n % 16 == 0;
    const std::vector<pa::RecordInfo> before = watch ? device.records() : layout;
    const dpv1::Pdu answer = device.transact(request);
    ASSERT_TRUE(dpv1::isWellFormedResponse(request, answer))
        << "case " << n << ": request " << testing::PrintToString(request) << " answer "
        << testing::PrintToString(answer);
    if (answer[0] == dpv1::kRead || answer[0] == dpv1::kWrite)
      ++positive;
    else
      refusals.insert(answer[2]);
    if (watch && answer[0] != dpv1::kWrite) {
      const std::vector<pa::RecordInfo> after = device.records();
      ASSERT_EQ(before.size(), after.size());
      for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(before[i].bytes, after[i].bytes) << "case " << n << ": " << after[i].name;
    }
    if (n % 5000 == 0)
      device.setLevel(n % 10000 == 0 ? pa::SimulatedDevice::Level::Covered
                                     : pa::SimulatedDevice::Level::Free);
  }
  // The stream reached the device's rules, not only its framing checks.
  EXPECT_GT(positive, kCases / 20);
  EXPECT_EQ(refusals, (std::set<std::uint8_t>{dpv1::kFeatureNotSupported, dpv1::kInvalidIndex,
                                              dpv1::kWriteLengthError, dpv1::kInvalidSlot,
                                              dpv1::kStateConflict, dpv1::kAccessDenied,
                                              dpv1::kInvalidRange, dpv1::kInvalidParameter}));
  // Afterwards the lock still opens and the directory still reads.
  EXPECT_EQ(device.transact(device_bus::writeRequest(0, 16 + 18, device_bus::be(5672, 2)))[0],
            dpv1::kWrite);
  EXPECT_EQ(device.transact(device_bus::readRequest(1, 0))[0], dpv1::kRead);
}

}  // namespace
