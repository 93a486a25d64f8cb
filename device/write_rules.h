// The device's rules for a write: who may write what (write locking,
// read-only parameters, OUT_D only in MAN), the length and range checks, and
// what an accepted write sets off (actual mode, resets, static revision).
#pragma once

#include <cstdint>
#include <span>

#include "device/parameter_memory.h"
#include "device/simulated_device.h"

namespace pa {

// Writes the data to the record, or refuses it and changes nothing. Returns
// 0 when accepted, else the DP-V1 Error_Code_1 of the refusal.
std::uint8_t writeRecord(ParameterMemory& memory, Record& record,
                         std::span<const std::uint8_t> data, SimulatedDevice::Level level);

}  // namespace pa
