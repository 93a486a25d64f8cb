// One block of each type; only the type tells them apart.
#include "items/data/blocks.h"

namespace items {

namespace {
constexpr BlockRow kRows[] = {
    {{3, "transducer_block_1"}, DDBLOCK_TRANSDUCER, 1, DDBLOCKKIND_STANDARD},
    {{81, "physical_block"}, DDBLOCK_PHYSICAL, 1, DDBLOCKKIND_STANDARD},
    {{157, "func1_DI_block"}, DDBLOCK_FUNCTION, 1, DDBLOCKKIND_STANDARD},
};
}  // namespace

const std::span<const BlockRow> kBlockRows{kRows};

const BlockRow* blockOfItem(engine::ItemId id) {
  for (const BlockRow& row : kRows) {
    if (row.block.id == id) return &row;
  }
  return nullptr;
}

}  // namespace items
