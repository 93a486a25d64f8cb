// The Discrete Input function block: the switching state as OUT_D, its
// inversion, fail-safe behaviour and simulation.
#include "device/enumerations.h"
#include "device/parameters.h"
#include "device/standard_rows.h"

namespace pa {

namespace {

constexpr Block kBlock = Block::Function;
constexpr long kChannelPrimaryValue = 268;  // the Transducer Block's PV_D
constexpr long kStatusBadConfiguration = 1 << 2;

// The block's own parameters, after the standard ones.
const ParameterRow kOwnRows[] = {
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
  static const auto rows = withStandardRows(kBlock, kFunctionTargetModes, kOwnRows);
  return rows;
}

}  // namespace pa
