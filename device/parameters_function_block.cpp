// The Discrete Input function block: the switching state as OUT_D, its
// inversion, fail-safe behaviour and simulation.
#include "device/blocks.h"
#include "device/enumerations.h"
#include "device/parameters.h"

namespace pa {

namespace {

constexpr Block kBlock = Block::Function;
constexpr long kChannelPrimaryValue = 268;  // the Transducer Block's PV_D
constexpr long kStatusBadConfiguration = 1 << 2;

const ParameterRow kRows[] = {
    {.block = kBlock,
     .relative = 0,
     .name = "BLOCK_OBJECT",
     .fields = blockHeader(blockRow(kBlock))},
    {.block = kBlock,
     .relative = 1,
     .name = "ST_REV",
     .fields = {unsigned16(0)},
     .role = Role::StaticRevision},
    {.block = kBlock,
     .relative = 2,
     .name = "TAG_DESC",
     .fields = {visible(32)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 3,
     .name = "STRATEGY",
     .fields = {unsigned16(0)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 4,
     .name = "ALERT_KEY",
     .fields = {unsigned8(0)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 5,
     .name = "TARGET_MODE",
     .fields = {unsigned8(kModeAuto).oneOf(kFunctionTargetModes)},
     .access = Access::Standard,
     .role = Role::TargetMode},
    {.block = kBlock,
     .relative = 6,
     .name = "MODE_BLK",  // actual, permitted, normal
     .fields = {unsigned8(kModeAuto), unsigned8(kModeAuto), unsigned8(kModeAuto)},
     .role = Role::Mode},
    {.block = kBlock,
     .relative = 7,
     .name = "ALARM_SUM",
     .fields = {unsigned16(0), unsigned16(0), unsigned16(0), unsigned16(0)}},
    {.block = kBlock,
     .relative = 8,
     .name = "BATCH",  // ID, unit, operation, phase
     .fields = {unsigned32(0), unsigned16(0), unsigned16(0), unsigned16(0)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 10,
     .name = "OUT_D",  // value, status
     .fields = {unsigned8(0), statusByte(kStatusGood).oneOf(kStatusQualities)},
     .access = Access::Standard,
     .storage = Storage::Dynamic,
     .role = Role::Out},
    {.block = kBlock,
     .relative = 14,
     .name = "CHANNEL",
     .fields = {unsigned16(kChannelPrimaryValue)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 15,
     .name = "INVERT",
     .fields = {unsigned8(0).oneOf(kInversions)},
     .access = Access::Standard,
     .role = Role::Invert},
    {.block = kBlock,
     .relative = 20,
     .name = "FSAFE_TYPE",
     .fields = {unsigned8(1).oneOf(kFailSafeTypes)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 21,
     .name = "FSAFE_VAL_D",
     .fields = {unsigned8(0).within(0, 1)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 24,
     .name = "SIMULATE",  // status, value, enabled
     .fields = {statusByte(kStatusBadConfiguration).oneOf(kSimulationQualities),
                unsigned8(0).within(0, 1), unsigned8(0).oneOf(kOffOn)},
     .access = Access::Standard,
     .role = Role::Simulate},
};

}  // namespace

ParameterRows functionBlockParameters() {
  return kRows;
}

}  // namespace pa
