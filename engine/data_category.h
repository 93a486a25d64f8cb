// The data category of every item: 3 for the bus-configuration variables of
// the station description, 0 for everything else.
#pragma once

#include <array>
#include <cstdint>

#include "engine/item_id.h"

namespace engine {

// Writable memory, as the export hands out a plain pointer; nothing writes it.
extern std::array<uint16_t, kItemTableSize> dataCategoryTable;

}  // namespace engine
