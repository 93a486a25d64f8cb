// The Transducer Block of the level switch: sensor data, the switching
// state with its status, the fork's frequency, switching points and delays.
#include "device/enumerations.h"
#include "device/parameters.h"
#include "device/standard_rows.h"

namespace pa {

namespace {

// Every row of this file belongs to this block. It is also passed to withStandardRows, so the
// standard rows 0 to 7 join the same table.
constexpr Block kBlock = Block::Transducer;
// The lower and upper bounds of every switching point. The fixed frequencies in process_data.h,
// 1260 Hz free and 980 Hz covered, both lie inside this range.
constexpr double kLowestFrequency = 0.0;  // Hz
constexpr double kHighestFrequency = 1500.0;
// The bounds of both delays. DELAY_COVERED's factory value of 0.5 equals this lower bound, and
// DELAY_FREE's factory value of 1.0 lies inside the range.
constexpr double kShortestDelay = 0.5;  // s
constexpr double kLongestDelay = 60.0;

// All four switching points share this field: a 16-bit value with factory value 0, checked against
// the frequency range. Its factory value equals kLowestFrequency. Changing the range here changes
// it for all four rows at once.
constexpr Field switchingPoint() {
  return unsigned16(0).within(kLowestFrequency, kHighestFrequency);
}
// A 32-bit float with the given factory value, checked against 0.5 to 60 s; the two delay rows
// differ only in that factory value.
constexpr Field delay(double factory) {
  return float32(factory).within(kShortestDelay, kLongestDelay);
}

// The block's own parameters, after the standard ones.
const ParameterRow kOwnRows[] = {
    {.block = kBlock,
     .relative = 8,
     .name = "SENSOR_WIRE_CHECK",
     .fields = {unsigned8(0).oneOf(kWireChecks)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 9,
     .name = "SENSOR_ID",
     .fields = {visible(16)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 10,
     .name = "SENSOR_SER_NUM",
     .fields = {visible(16)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 11,
     .name = "SENSOR_MAN",
     .fields = {visible(16)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 12,
     .name = "PV_D",  // switching state, status
     .fields = {unsigned8(0), statusByte(kStatusGood)},
     .role = Role::ProcessValue},
    {.block = kBlock,
     .relative = 23,
     .name = "FREQUENCY_ACTUAL",
     .fields = {float32(0.0)},
     .role = Role::MeasuredFrequency},
    {.block = kBlock,
     .relative = 24,
     .name = "DENSITY_SWITCH",
     .fields = {unsigned8(1).oneOf(kDensities)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 25,
     .name = "FREQUENCY_AIR",
     .fields = {unsigned16(0)},
     .access = Access::Calibration},
    {.block = kBlock,
     .relative = 26,
     .name = "SWITCH_ON_LOW_DENSITY",
     .fields = {switchingPoint()},
     .access = Access::Calibration},
    {.block = kBlock,
     .relative = 27,
     .name = "SWITCH_OFF_LOW_DENSITY",
     .fields = {switchingPoint()},
     .access = Access::Calibration},
    {.block = kBlock,
     .relative = 28,
     .name = "SWITCH_ON_HIGH_DENSITY",
     .fields = {switchingPoint()},
     .access = Access::HighDensity},
    {.block = kBlock,
     .relative = 29,
     .name = "SWITCH_OFF_HIGH_DENSITY",
     .fields = {switchingPoint()},
     .access = Access::HighDensity},
    {.block = kBlock,
     .relative = 34,
     .name = "DELAY_COVERED",
     .fields = {delay(0.5)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 35,
     .name = "DELAY_FREE",
     .fields = {delay(1.0)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 39,
     .name = "OVERSPILL_PROTECTION",
     .fields = {unsigned8(0).oneOf(kOverspillProtections)},
     .access = Access::Overspill},
};

}  // namespace

// Built once into a function-local static, like the other blocks' tables, and returned as a span
// into it. PV_D and FREQUENCY_ACTUAL keep the default ReadOnly access; their roles make
// currentBytes work out their values from the level, so their stored bytes are not what a read
// returns.
ParameterRows transducerBlockParameters() {
  static const auto rows = withStandardRows(kBlock, kTransducerTargetModes, kOwnRows);
  return rows;
}

}  // namespace pa
