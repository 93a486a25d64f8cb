// Making the module known on this machine: one registry key per device
// module under a common parent key.
#pragma once

#include <cstdint>

namespace module {

// Both answer 0 in every case.
int32_t registerModule();
int32_t unregisterModule();

}  // namespace module
