// What a read of a record gives now: the stored bytes, or for the records
// the device works out itself (the switching state, the fork's frequency,
// OUT_D and the views) the present values.
#pragma once

#include <cstdint>
#include <vector>

#include "device/parameter_memory.h"
#include "device/simulated_device.h"

namespace pa {

// The fork's frequency in air and in the product.
inline constexpr float kFrequencyFree = 1260.0F;    // Hz
inline constexpr float kFrequencyCovered = 980.0F;  // Hz

std::vector<std::uint8_t> currentBytes(const ParameterMemory& memory, const Record& record,
                                       SimulatedDevice::Level level);

}  // namespace pa
