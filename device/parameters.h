// The device's parameter table, one file per block.
#pragma once

#include <span>
#include <vector>

#include "device/parameter_row.h"

namespace pa {

using ParameterRows = std::span<const ParameterRow>;

ParameterRows physicalBlockParameters();
ParameterRows transducerBlockParameters();
ParameterRows functionBlockParameters();

// All three blocks' rows, physical, transducer, function.
std::vector<const ParameterRow*> allParameters();

}  // namespace pa
