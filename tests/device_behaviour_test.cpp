// The simulated device's own rules, seen only through PDUs: write locking by
// code, static revision counters, resets, ranges, lengths, addresses, the
// process value and the function block's simulation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "device/simulated_device.h"
#include "tests/support/device_bus.h"

namespace {

using device_bus::be;
using device_bus::Bytes;
using device_bus::negative;
using device_bus::text;
using Level = pa::SimulatedDevice::Level;

// The enumerator values are the directory's block keys and also the positions in kStRev, so
// `kStRev[block]` picks the ST_REV of that block.
enum Kind { kPhysical = 0, kTransducer = 1, kFunction = 2 };

// A parameter is named by block and relative index; the absolute index is worked out per device
// from the block's start in the directory.
struct Param {
  Kind block;
  int relative;
};

// Parameters by block and relative index, as the module's commands address
// them.
constexpr Param kStRev[] = {{kPhysical, 1}, {kTransducer, 1}, {kFunction, 1}};
constexpr Param kPhysTag{kPhysical, 2};
constexpr Param kPhysTargetMode{kPhysical, 5};
constexpr Param kSoftwareRevision{kPhysical, 8};
constexpr Param kSerialNumber{kPhysical, 12};
constexpr Param kWriteLocking{kPhysical, 18};
constexpr Param kFactoryReset{kPhysical, 19};
constexpr Param kLocalOperation{kPhysical, 23};
constexpr Param kBusAddress{kPhysical, 43};
constexpr Param kTransTag{kTransducer, 2};
constexpr Param kPvD{kTransducer, 12};
constexpr Param kFrequency{kTransducer, 23};
constexpr Param kDensity{kTransducer, 24};
constexpr Param kSwitchOnLow{kTransducer, 26};
constexpr Param kSwitchOnHigh{kTransducer, 28};
constexpr Param kDelayCovered{kTransducer, 34};
constexpr Param kOverspill{kTransducer, 39};
constexpr Param kFuncTargetMode{kFunction, 5};
constexpr Param kFuncMode{kFunction, 6};
constexpr Param kOut{kFunction, 10};
constexpr Param kInvert{kFunction, 15};
constexpr Param kSimulate{kFunction, 24};

// Big-endian bytes of the IEEE bit pattern, as the device stores floats; for example 0.5F has the
// bits 0x3F000000 and gives {0x3F, 0, 0, 0}.
Bytes floatBytes(float value) {
  return be(std::bit_cast<std::uint32_t>(value), 4);
}

// Each test gets a new SimulatedDevice. `device` is declared before `places`, so it is built
// first; `places` is then filled by reading the directory record at slot 1, index 0.
class Device : public ::testing::Test {
 protected:
  pa::SimulatedDevice device;
  // Keyed by the Kind value (0 physical, 1 transducer, 2 function), which is why
  // `places.at(p.block)` works straight from a Param.
  std::map<int, device_bus::BlockPlace> places =
      device_bus::decodeDirectory(device.transact(device_bus::readRequest(1, 0)));

  std::uint8_t slot(Param p) { return places.at(p.block).slot; }
  // The absolute index is the block's start plus the relative index, cut to one byte, so start
  // plus relative must stay below 256.
  std::uint8_t index(Param p) {
    return static_cast<std::uint8_t>(places.at(p.block).start + p.relative);
  }
  dpv1::Pdu write(Param p, const Bytes& data) {
    return device.transact(device_bus::writeRequest(slot(p), index(p), data));
  }
  // By default the request asks for the largest data length, so the reply carries the whole
  // record.
  dpv1::Pdu readPdu(Param p, std::uint8_t most = dpv1::kMaxData) {
    return device.transact(device_bus::readRequest(slot(p), index(p), most));
  }
  // The record's bytes; fails the test on a negative response.
  Bytes read(Param p) {
    // A read reply is function, slot, index and length, then the data. A negative reply is only
    // four bytes, so the data part comes back empty after the EXPECT has failed.
    const dpv1::Pdu r = readPdu(p);
    EXPECT_EQ(r.at(0), dpv1::kRead);
    return Bytes(r.begin() + 4, r.end());
  }
  // A positive write reply echoes the function, slot, index and the length written, with no data.
  dpv1::Pdu ok(Param p, const Bytes& data) {
    return {dpv1::kWrite, slot(p), index(p), static_cast<std::uint8_t>(data.size())};
  }
  // The ASSERT only ends this helper on failure; the calling test goes on, already marked failed.
  void lock(std::uint16_t code) { ASSERT_EQ(write(kWriteLocking, be(code, 2))[0], dpv1::kWrite); }
  // ST_REV is a two-byte big-endian counter; for example bytes {0, 2} decode to 2.
  std::uint16_t stRev(Kind block) {
    const Bytes b = read(kStRev[block]);
    return static_cast<std::uint16_t>(b.at(0) << 8 | b.at(1));
  }
  // Every record's bytes, to see that a refusal changed nothing.
  std::vector<pa::RecordInfo> memory() { return device.records(); }
};

// Records are compared slot, index and bytes at the same positions, so a change of order counts as
// a difference; names and the writable flag are not compared.
bool sameMemory(const std::vector<pa::RecordInfo>& a, const std::vector<pa::RecordInfo>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].slot != b[i].slot || a[i].index != b[i].index || a[i].bytes != b[i].bytes)
      return false;
  }
  return true;
}

TEST_F(Device, FactoryDataAsTheDescriptionListsIt) {
  const struct {
    Param param;
    Bytes bytes;
  } cases[] = {
      {kSoftwareRevision, text("V1.3", 16)},
      {{kPhysical, 9}, text("V1.0", 16)},
      {{kPhysical, 10}, be(17, 2)},
      {{kPhysical, 11}, text("Nivaro", 16)},
      {{kPhysical, 17}, text("CE,NE21, Exmarking see plate", 32)},
      {{kPhysical, 22}, text("01.10.1998", 16)},
      {kWriteLocking, be(5672, 2)},
      {kBusAddress, {126}},
      {{kPhysical, 44}, be(8210, 2)},
      {kStRev[0], be(0, 2)},
      {kPhysTargetMode, {8}},
      {{kPhysical, 6}, {8, 8, 8}},
      {kDensity, {1}},
      {kDelayCovered, floatBytes(0.5F)},
      {{kTransducer, 35}, floatBytes(1.0F)},
      {{kFunction, 14}, be(268, 2)},
      {{kFunction, 20}, {1}},
      {kSimulate, {0x04, 0, 0}},
  };
  // The trace prints the block as its enum number, so "block 1 rel 24" means the transducer's
  // DENSITY.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.param.block << " rel " << c.param.relative);
    EXPECT_EQ(read(c.param), c.bytes);
  }
}

TEST_F(Device, BlockHeadersAgreeWithTheDirectory) {
  const struct {
    Kind block;
    std::uint8_t object, parentClass, blockClass;
  } cases[] = {{kPhysical, 1, 3, 250}, {kTransducer, 3, 6, 252}, {kFunction, 2, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    // Relative index 0 of each block is its 20-byte header.
    const Bytes header = read({c.block, 0});
    ASSERT_EQ(header.size(), 20U);
    EXPECT_EQ(header[1], c.object);
    EXPECT_EQ(header[2], c.parentClass);
    EXPECT_EQ(header[3], c.blockClass);
    // Bytes 12 and 13 hold the profile number, 768 (0x0300).
    EXPECT_EQ((Bytes{header[12], header[13]}), be(768, 2));  // profile 3.0
    const auto& place = places.at(c.block);
    // Bytes 15 and 16 must match the parameter count in the directory.
    EXPECT_EQ((Bytes{header[15], header[16]}), be(place.count, 2));
    // Bytes 17 and 18 hold View_1's index, which comes right after the block's last parameter. For
    // a block starting at 80 with 40 parameters, that is index 120.
    const int view1 = header[17] << 8 | header[18];
    EXPECT_EQ(view1, place.start + place.count);
    EXPECT_EQ(header[19], 1);
    // View_1 is there: ST_REV, MODE_BLK, ALARM_SUM and one more record.
    const dpv1::Pdu view =
        device.transact(device_bus::readRequest(place.slot, static_cast<std::uint8_t>(view1)));
    ASSERT_EQ(view[0], dpv1::kRead);
    // The view's first two bytes are the block's ST_REV.
    EXPECT_EQ(Bytes(view.begin() + 4, view.begin() + 6), read(kStRev[c.block]));
  }
  EXPECT_EQ(device.directory().size(), 3U);
}

// Which parameter each WRITE_LOCKING code opens (true: a write is accepted).
TEST_F(Device, WriteLockingOpensTheGroupsOfItsCode) {
  const struct {
    const char* name;
    Param param;
    Bytes value;
    bool under[5];  // 0, 5672, 41613, 47250, 52391
  } cases[] = {
      {"write locking", kWriteLocking, be(0, 2), {true, true, true, true, true}},
      {"PB tag", kPhysTag, text("T1", 32), {false, true, true, true, true}},
      {"TB tag (read-write)", kTransTag, text("T2", 32), {false, true, true, true, true}},
      {"local operation", kLocalOperation, {0}, {false, true, true, true, true}},
      {"density switch", kDensity, {0}, {false, true, true, true, true}},
      {"serial number", kSerialNumber, text("S", 16), {false, false, false, true, false}},
      {"switch-on low density", kSwitchOnLow, be(900, 2), {false, false, false, true, false}},
      {"switch-on high density", kSwitchOnHigh, be(900, 2), {false, false, true, false, false}},
      {"overspill protection", kOverspill, {1}, {false, false, false, false, true}},
  };
  // The order of the codes must match the columns of `under` in each case.
  const std::uint16_t codes[] = {0, 5672, 41613, 47250, 52391};
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << c.name << " under " << codes[i]);
      // The fixture's device lives through the whole loop, so each pair of parameter and code
      // starts again from factory data. The lock code is then written, which works from the
      // factory code 5672 for every code.
      pa::SimulatedDevice fresh;
      device.restore(fresh.snapshot());
      lock(codes[i]);
      // Taken after locking, so a refusal must leave even the lock code as it was.
      const auto before = memory();
      const dpv1::Pdu answer = write(c.param, c.value);
      if (c.under[i]) {
        EXPECT_EQ(answer, ok(c.param, c.value));
        EXPECT_EQ(read(c.param), c.value);
      } else {
        EXPECT_EQ(answer, negative(dpv1::kWriteError, dpv1::kAccessDenied));
        EXPECT_TRUE(sameMemory(before, memory()));
      }
    }
  }
}

TEST_F(Device, StaticRevisionCountsAcceptedWritesOfStaticParameters) {
  write(kPhysTag, text("A", 32));
  write(kPhysTag, text("A", 32));  // the same value again still counts
  EXPECT_EQ(stRev(kPhysical), 2);
  EXPECT_EQ(stRev(kTransducer), 0);
  write(kDensity, {0});
  EXPECT_EQ(stRev(kTransducer), 1);
  // Not static: the lock and the reset code; refused writes count nothing.
  lock(5672);
  write(kFactoryReset, be(3158, 2));
  write(kDensity, {7});
  write(kSwitchOnLow, be(100, 2));
  EXPECT_EQ(stRev(kPhysical), 2);
  EXPECT_EQ(stRev(kTransducer), 1);
  // A simulation is configuration; OUT in MAN is not.
  write(kSimulate, {0x80, 1, 1});
  write(kFuncTargetMode, {16});
  write(kOut, {1, 0x80});
  EXPECT_EQ(stRev(kFunction), 2);
}

TEST_F(Device, FactoryResetCodes) {
  // Changes to undo, and a bus address that is not the factory one.
  pa::SimulatedDevice::Snapshot snap = device.snapshot();
  // Bus address 17 is put into the snapshot, and restore makes it the device's memory, so the
  // reset codes below can show whether it goes back to 126.
  for (pa::RecordImage& r : snap.records) {
    if (r.slot == slot(kBusAddress) && r.index == index(kBusAddress)) r.bytes = {17};
  }
  device.restore(snap);
  write(kPhysTag, text("TANK 4", 32));
  // 47250 opens the switch-on low point, so 1200 is accepted and later shows what code 1 clears.
  lock(47250);
  write(kSwitchOnLow, be(1200, 2));

  // Warm start: everything kept.
  ASSERT_EQ(write(kFactoryReset, be(3158, 2))[0], dpv1::kWrite);
  EXPECT_EQ(read(kPhysTag), text("TANK 4", 32));
  EXPECT_EQ(read(kBusAddress), Bytes{17});
  // Another code is refused.
  EXPECT_EQ(write(kFactoryReset, be(2, 2)), negative(dpv1::kWriteError, dpv1::kInvalidRange));
  // Bus address only.
  ASSERT_EQ(write(kFactoryReset, be(9607, 2))[0], dpv1::kWrite);
  EXPECT_EQ(read(kBusAddress), Bytes{126});
  EXPECT_EQ(read(kSwitchOnLow), be(1200, 2));
  // Parameters: factory data again, the lock open at 5672, the code reads
  // back, the revision counters go on.
  const std::uint16_t revision = stRev(kPhysical);
  ASSERT_EQ(write(kFactoryReset, be(1, 2))[0], dpv1::kWrite);
  EXPECT_EQ(read(kPhysTag), text("", 32));
  EXPECT_EQ(read(kSwitchOnLow), be(0, 2));
  EXPECT_EQ(read(kWriteLocking), be(5672, 2));
  EXPECT_EQ(read(kFactoryReset), be(1, 2));
  EXPECT_EQ(stRev(kPhysical), revision + 1);
  EXPECT_EQ(stRev(kTransducer), 2);
  // Locked, the reset is refused.
  lock(0);
  EXPECT_EQ(write(kFactoryReset, be(1, 2)), negative(dpv1::kWriteError, dpv1::kAccessDenied));
}

// Code 1 puts every parameter back but the bus address: a device at 17
// stays at 17, with everything else at its factory data.
TEST_F(Device, ResettingTheParametersKeepsTheBusAddress) {
  pa::SimulatedDevice::Snapshot snap = device.snapshot();
  for (pa::RecordImage& r : snap.records) {
    if (r.slot == slot(kBusAddress) && r.index == index(kBusAddress)) r.bytes = {17};
  }
  device.restore(snap);
  write(kPhysTag, text("TANK 4", 32));
  ASSERT_EQ(write(kFactoryReset, be(1, 2))[0], dpv1::kWrite);
  EXPECT_EQ(read(kBusAddress), Bytes{17});
  EXPECT_EQ(read(kPhysTag), text("", 32));
}

// Each case writes under a lock code that opens its parameter, so a refusal can only be a range
// error. The bounds are inclusive: 1500 Hz and 0.5 s pass, while 1501 Hz and 0.4 s fail.
TEST_F(Device, RangesAndEnumerationsAreChecked) {
  // NaN fails every ordered comparison, so it is tested on its own against the delay's range.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::uint16_t lockCode;
    Param param;
    Bytes value;
    bool accepted;
  } cases[] = {
      {"switching point 0 Hz", 47250, kSwitchOnLow, be(0, 2), true},
      {"switching point 1500 Hz", 47250, kSwitchOnLow, be(1500, 2), true},
      {"switching point 1501 Hz", 47250, kSwitchOnLow, be(1501, 2), false},
      {"switching point 2000 Hz", 47250, kSwitchOnLow, be(2000, 2), false},
      {"high density point 2000 Hz", 41613, kSwitchOnHigh, be(2000, 2), false},
      {"density 2", 5672, kDensity, {2}, false},
      {"overspill WHG", 52391, kOverspill, {1}, true},
      {"overspill 2", 52391, kOverspill, {2}, false},
      {"write locking 1234", 5672, kWriteLocking, be(1234, 2), false},
      {"write locking 52391", 5672, kWriteLocking, be(52391, 2), true},
      {"delay 0.5 s", 5672, kDelayCovered, floatBytes(0.5F), true},
      {"delay 60 s", 5672, kDelayCovered, floatBytes(60.0F), true},
      {"delay 0.4 s", 5672, kDelayCovered, floatBytes(0.4F), false},
      {"delay NaN", 5672, kDelayCovered, floatBytes(nan), false},
      {"PB target mode O/S", 5672, kPhysTargetMode, {128}, true},
      {"PB target mode 3", 5672, kPhysTargetMode, {3}, false},
      {"FB target mode LO", 5672, kFuncTargetMode, {32}, false},
      {"invert 1", 5672, kInvert, {1}, true},
      {"invert 2", 5672, kInvert, {2}, false},
      {"simulate value 2", 5672, kSimulate, {0x80, 2, 1}, false},
      {"simulate quality 34", 5672, kSimulate, {34 << 2, 1, 1}, false},
      {"simulate enabled 2", 5672, kSimulate, {0x80, 1, 2}, false},
      {"simulate uncertain initial value", 5672, kSimulate, {19 << 2 | 3, 1, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from factory data, so an accepted case cannot change the lock or the ranges
    // for later ones.
    pa::SimulatedDevice fresh;
    device.restore(fresh.snapshot());
    lock(c.lockCode);
    const auto before = memory();
    const dpv1::Pdu answer = write(c.param, c.value);
    if (c.accepted) {
      EXPECT_EQ(answer, ok(c.param, c.value));
    } else {
      EXPECT_EQ(answer, negative(dpv1::kWriteError, dpv1::kInvalidRange));
      EXPECT_TRUE(sameMemory(before, memory()));
    }
  }
}

TEST_F(Device, AddressLengthAndAccessErrors) {
  const std::uint8_t pbSlot = slot(kPhysTag);
  // Relative 25 lies inside the physical block's span, but no record sits there, so reads give an
  // invalid index rather than an invalid slot.
  const std::uint8_t gap = index({kPhysical, 25});  // inside the block, no parameter
  // All cases run against one device, and every one must be refused, so the memory is compared
  // once at the end.
  const auto before = memory();
  const struct {
    const char* name;
    dpv1::Pdu request;
    dpv1::Pdu answer;
  } cases[] = {
      {"tag one byte short", device_bus::writeRequest(pbSlot, index(kPhysTag), text("", 31)),
       negative(dpv1::kWriteError, dpv1::kWriteLengthError)},
      {"tag one byte long", device_bus::writeRequest(pbSlot, index(kPhysTag), text("", 33)),
       negative(dpv1::kWriteError, dpv1::kWriteLengthError)},
      {"write locking empty", device_bus::writeRequest(pbSlot, index(kWriteLocking), {}),
       negative(dpv1::kWriteError, dpv1::kWriteLengthError)},
      // The largest data part a PDU carries is still a length error, not a
      // framing one; one byte more is no PDU.
      {"tag of the largest data length",
       device_bus::writeRequest(pbSlot, index(kPhysTag), text("", dpv1::kMaxData)),
       negative(dpv1::kWriteError, dpv1::kWriteLengthError)},
      {"write beyond the largest data length",
       device_bus::writeRequest(pbSlot, index(kPhysTag), text("", dpv1::kMaxData + 1)),
       negative(dpv1::kWriteError, dpv1::kInvalidParameter)},
      {"read-only software revision",
       device_bus::writeRequest(pbSlot, index(kSoftwareRevision), text("V9.9", 16)),
       negative(dpv1::kWriteError, dpv1::kAccessDenied)},
      {"read-only static revision", device_bus::writeRequest(pbSlot, index(kStRev[0]), be(9, 2)),
       negative(dpv1::kWriteError, dpv1::kAccessDenied)},
      {"read-only process value", device_bus::writeRequest(slot(kPvD), index(kPvD), {1, 0x80}),
       negative(dpv1::kWriteError, dpv1::kAccessDenied)},
      {"directory", device_bus::writeRequest(1, 0, Bytes(36, 0)),
       negative(dpv1::kWriteError, dpv1::kAccessDenied)},
      {"OUT outside MAN", device_bus::writeRequest(slot(kOut), index(kOut), {1, 0x80}),
       negative(dpv1::kWriteError, dpv1::kStateConflict)},
      {"read slot 2", device_bus::readRequest(2, 16),
       negative(dpv1::kReadError, dpv1::kInvalidSlot)},
      {"write slot 255", device_bus::writeRequest(255, 16, {0}),
       negative(dpv1::kWriteError, dpv1::kInvalidSlot)},
      {"read a gap in the block", device_bus::readRequest(pbSlot, gap),
       negative(dpv1::kReadError, dpv1::kInvalidIndex)},
      {"write index 255", device_bus::writeRequest(pbSlot, 255, {0}),
       negative(dpv1::kWriteError, dpv1::kInvalidIndex)},
      {"empty PDU", {}, negative(dpv1::kReadError, dpv1::kInvalidParameter)},
      {"unknown function",
       {0x17, 0, 16, 20},
       negative(dpv1::kReadError, dpv1::kFeatureNotSupported)},
      {"truncated read", {dpv1::kRead, 0, 16}, negative(dpv1::kReadError, dpv1::kInvalidParameter)},
      {"read with data",
       {dpv1::kRead, 0, 16, 20, 0},
       negative(dpv1::kReadError, dpv1::kInvalidParameter)},
      {"write shorter than its length byte",
       {dpv1::kWrite, pbSlot, index(kWriteLocking), 2, 0},
       negative(dpv1::kWriteError, dpv1::kInvalidParameter)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(device.transact(c.request), c.answer);
  }
  EXPECT_TRUE(sameMemory(before, memory()));
}

TEST_F(Device, ReadGivesAtMostTheLengthAsked) {
  // The reply carries the smaller of the length asked and the record's length. Asking 2 gives
  // "V1", asking 0 gives only the four header bytes, and asking 200 gives the full 16 bytes with
  // 16 in the length byte.
  EXPECT_EQ(readPdu(kSoftwareRevision, 2), (dpv1::Pdu{dpv1::kRead, slot(kSoftwareRevision),
                                                      index(kSoftwareRevision), 2, 'V', '1'}));
  EXPECT_EQ(readPdu(kSoftwareRevision, 0).size(), 4U);
  EXPECT_EQ(readPdu(kSoftwareRevision, 200)[3], 16);
}

TEST_F(Device, ProcessValueFollowsTheLevel) {
  EXPECT_EQ(device.level(), Level::Free);
  // PV_D and OUT are value then status: 0 free and 1 covered, both with status 0x80. FREQUENCY
  // moves from 1260 Hz to 980 Hz with the level.
  EXPECT_EQ(read(kPvD), (Bytes{0, 0x80}));
  EXPECT_EQ(read(kOut), (Bytes{0, 0x80}));
  EXPECT_EQ(read(kFrequency), floatBytes(1260.0F));
  device.setLevel(Level::Covered);
  EXPECT_EQ(read(kPvD), (Bytes{1, 0x80}));
  EXPECT_EQ(read(kOut), (Bytes{1, 0x80}));
  EXPECT_EQ(read(kFrequency), floatBytes(980.0F));
  // Inverted in the function block only.
  write(kInvert, {1});
  EXPECT_EQ(read(kPvD), (Bytes{1, 0x80}));
  EXPECT_EQ(read(kOut), (Bytes{0, 0x80}));
}

TEST_F(Device, SimulationTakesThePlaceOfTheProcessValue) {
  device.setLevel(Level::Covered);
  // Configured but not enabled: OUT still follows the level.
  write(kSimulate, {19 << 2 | 1, 0, 0});
  EXPECT_EQ(read(kOut), (Bytes{1, 0x80}));
  write(kSimulate, {19 << 2 | 1, 0, 1});
  // Once enabled, OUT is the simulated value then the simulated status, in place of the measured
  // {1, 0x80}.
  EXPECT_EQ(read(kOut), (Bytes{0, 19 << 2 | 1}));
  EXPECT_EQ(read(kPvD), (Bytes{1, 0x80}));  // the transducer still measures
  // Enable byte 0 hands OUT back to the level, whatever status is written.
  write(kSimulate, {0x80, 0, 0});
  EXPECT_EQ(read(kOut), (Bytes{1, 0x80}));
}

TEST_F(Device, OutIsKeptInManualAndBadOutOfService) {
  device.setLevel(Level::Covered);
  // 16 is MAN; the target mode takes effect at once in the actual mode.
  ASSERT_EQ(write(kFuncTargetMode, {16})[0], dpv1::kWrite);
  EXPECT_EQ(read(kFuncMode)[0], 16);        // the actual mode follows
  EXPECT_EQ(read(kOut), (Bytes{1, 0x80}));  // no jump on the way to MAN
  // A manual OUT is kept as written: the level going to free does not change it.
  EXPECT_EQ(write(kOut, {0, 1 << 2}), ok(kOut, {0, 1 << 2}));
  device.setLevel(Level::Free);
  EXPECT_EQ(read(kOut), (Bytes{0, 1 << 2}));
  // Status 0xFF is refused as out of range, even in MAN.
  EXPECT_EQ(write(kOut, {0, 0xFF}), negative(dpv1::kWriteError, dpv1::kInvalidRange));
  // 128 is O/S, where OUT shows value 0 with status 7 << 2. Going back to mode 8, the factory
  // target, makes OUT follow the level again: free gives {0, 0x80}.
  write(kFuncTargetMode, {128});
  EXPECT_EQ(read(kOut), (Bytes{0, 7 << 2}));
  write(kFuncTargetMode, {8});
  EXPECT_EQ(read(kOut), (Bytes{0, 0x80}));
}

// A snapshot holds every record plus the level, and restore takes both over into another device.
TEST_F(Device, SnapshotRestoresEveryRecordAndTheLevel) {
  lock(47250);
  write(kSerialNumber, text("SN 0815", 16));
  write(kSwitchOnLow, be(777, 2));
  device.setLevel(Level::Covered);
  pa::SimulatedDevice copy;
  copy.restore(device.snapshot());
  EXPECT_EQ(copy.level(), Level::Covered);
  EXPECT_TRUE(sameMemory(copy.records(), device.records()));
}

// Restore checks the whole snapshot before it changes anything. A snapshot with a bad record
// throws std::invalid_argument and leaves the memory and the level (Free, while the snapshot says
// Covered) as they were.
TEST_F(Device, RestoreRefusesABadRecordAndChangesNothing) {
  const auto tagAt = [&](Bytes bytes) {
    return pa::RecordImage{slot(kPhysTag), index(kPhysTag), std::move(bytes)};
  };
  const struct {
    const char* name;
    pa::RecordImage bad;
  } cases[] = {
      {"short record", tagAt(text("", 31))},
      {"no parameter there", {0, 41, {0}}},
      {"unknown slot", {7, 16, Bytes(20, 0)}},
      {"the directory", {1, 0, device.records().front().bytes}},
      {"a view",
       {places.at(kPhysical).slot,
        static_cast<std::uint8_t>(places.at(kPhysical).start + places.at(kPhysical).count),
        Bytes(17, 0)}},
  };
  const auto before = memory();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The good tag comes first, so a restore that had already taken it before throwing would show
    // in the memory check.
    const pa::SimulatedDevice::Snapshot snap{{tagAt(text("NEW", 32)), c.bad}, Level::Covered};
    EXPECT_THROW(device.restore(snap), std::invalid_argument);
    EXPECT_TRUE(sameMemory(before, memory()));
    EXPECT_EQ(device.level(), Level::Free);
  }
  // The same address twice in one snapshot is refused as well.
  const pa::SimulatedDevice::Snapshot twice{{tagAt(text("A", 32)), tagAt(text("B", 32))},
                                            Level::Free};
  EXPECT_THROW(device.restore(twice), std::invalid_argument);
}

// records() puts the directory first. Each entry's bytes must equal what a full read over the bus
// returns for its slot and index.
TEST_F(Device, ListingHasTheDirectoryFirstThenEveryRecordAsReadGivesIt) {
  const std::vector<pa::RecordInfo> records = device.records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().block, pa::Block::Directory);
  EXPECT_EQ(records.front().slot, 1);
  EXPECT_EQ(records.front().index, 0);
  for (const pa::RecordInfo& r : records) {
    SCOPED_TRACE(r.name);
    const dpv1::Pdu answer = device.transact(device_bus::readRequest(r.slot, r.index));
    EXPECT_EQ(Bytes(answer.begin() + 4, answer.end()), r.bytes);
    if (r.name == "SOFTWARE_REVISION" || r.name == "DIRECTORY" || r.name == "VIEW_1") {
      EXPECT_FALSE(r.writable);
    }
    if (r.name == "TAG_DESC" || r.name == "WRITE_LOCKING") {
      EXPECT_TRUE(r.writable);
    }
  }
}

}  // namespace
