// The device and the module describe the same parameters: every command the
// module defines finds a record on the device, at the block's start index
// (read from the device's directory bytes) plus the command's relative
// index, with the length of the command's record layout; write commands
// address records the device lets be written, and the device has no
// writable record the module cannot write.
#include <gtest/gtest.h>

#include <set>

#include "device/simulated_device.h"
#include "host/core/record_layout.h"
#include "host/core/session.h"
#include "host/core/trace.h"
#include "tests/support/device_bus.h"

namespace {

TEST(DeviceAndModule, EveryCommandFindsItsRecordWithTheLengthOfItsLayout) {
  host::Trace trace;
  host::Session session(DD_MODULE_PATH, trace);
  session.open();
  pa::SimulatedDevice device;
  const auto places = device_bus::decodeDirectory(device.transact(device_bus::readRequest(1, 0)));
  ASSERT_EQ(places.size(), 3U);

  std::map<std::pair<int, int>, bool> writableOnDevice;
  for (const pa::RecordInfo& r : device.records()) writableOnDevice[{r.slot, r.index}] = r.writable;

  std::set<std::pair<int, int>> writtenByModule;
  int commands = 0;
  for (const host::ItemEntry& item : session.items()) {
    if (item.kindCode != DDKIND_COMMAND) continue;
    SCOPED_TRACE(item.name);
    ++commands;
    const std::unique_ptr<CDDObject> object = session.calculate(item);
    const CDDCommand* command = object->CastToCommand();
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->getBlock(), nullptr);
    ASSERT_TRUE(command->getBlock()->getType().has_value());
    const int kind = static_cast<int>(*command->getBlock()->getType());  // 0 PB, 1 TB, 2 FB
    const device_bus::BlockPlace place = places.at(kind);
    const long relative = command->getIndex()->getIndex();
    ASSERT_LT(relative, place.count);
    const auto index = static_cast<std::uint8_t>(place.start + relative);

    const host::RecordLayout layout = host::recordLayout(session, item);
    const dpv1::Pdu answer = device.transact(device_bus::readRequest(place.slot, index));
    ASSERT_EQ(answer[0], dpv1::kRead) << "slot " << int(place.slot) << " index " << int(index);
    EXPECT_EQ(answer[3], layout.length);

    if (*command->getOperation() == DDOPERATION_WRITE) {
      EXPECT_TRUE(writableOnDevice.at({place.slot, index}));
      writtenByModule.insert({place.slot, index});
    }
  }
  EXPECT_EQ(commands, 116);
  for (const auto& [address, writable] : writableOnDevice) {
    if (writable) {
      EXPECT_TRUE(writtenByModule.count(address))
          << "slot " << address.first << " index " << address.second;
    }
  }
}

// The block pointers span exactly the relative indices the device carries,
// and no two records share an address.
TEST(DeviceDirectory, BlockPointersSpanEachBlocksParameters) {
  pa::SimulatedDevice device;
  const auto places = device_bus::decodeDirectory(device.transact(device_bus::readRequest(1, 0)));
  const std::vector<pa::BlockPointer> pointers = device.directory();
  ASSERT_EQ(pointers.size(), places.size());
  std::map<pa::Block, int> highest;
  std::set<std::pair<int, int>> addresses;
  for (const pa::RecordInfo& r : device.records()) {
    EXPECT_TRUE(addresses.insert({r.slot, r.index}).second)
        << "two records at slot " << int(r.slot) << " index " << int(r.index);
    if (r.name != "VIEW_1" && r.block != pa::Block::Directory)
      highest[r.block] = std::max(highest[r.block], r.relativeIndex);
  }
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    const auto& place = places.at(static_cast<int>(i));
    EXPECT_EQ(pointers[i].slot, place.slot);
    EXPECT_EQ(pointers[i].startIndex, place.start);
    EXPECT_EQ(pointers[i].parameterCount, place.count);
    EXPECT_EQ(highest[pointers[i].block] + 1, place.count) << pa::blockName(pointers[i].block);
  }
}

}  // namespace
