// The value store answers by name through a hash beside its ordered map: a
// copy, an assignment or a move must answer from its own entries.
#include "host/core/value_store.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using host::ValueStore;

int held(const ValueStore& store, const std::string& name) {
  const CDDCommonVariant* value = store.find(name);
  return value == nullptr ? -1 : value->getInt();
}

TEST(ValueStore, CopiesAssignmentsAndMovesAnswerFromTheirOwnEntries) {
  ValueStore original;
  original.set("phys_target_mode", CDDCommonVariant(8));
  original.set("trans1_density", CDDCommonVariant(1));

  ValueStore copy(original);
  copy.set("phys_target_mode", CDDCommonVariant(16));
  copy.set("func1_channel", CDDCommonVariant(3));
  EXPECT_EQ(held(original, "phys_target_mode"), 8);
  EXPECT_FALSE(original.has("func1_channel"));
  EXPECT_EQ(held(copy, "phys_target_mode"), 16);
  EXPECT_EQ(held(copy, "func1_channel"), 3);

  // Put back as before (the web host's way of undoing a declined write).
  copy = original;
  EXPECT_EQ(held(copy, "phys_target_mode"), 8);
  EXPECT_FALSE(copy.has("func1_channel"));
  copy.set("trans1_density", CDDCommonVariant(2));
  EXPECT_EQ(held(original, "trans1_density"), 1);

  ValueStore moved(std::move(copy));
  EXPECT_EQ(held(moved, "trans1_density"), 2);
  moved.set("trans1_density", CDDCommonVariant(5));
  EXPECT_EQ(moved.get("trans1_density")->getInt(), 5);
  ASSERT_EQ(moved.all().size(), 2u);
  EXPECT_EQ(moved.all().begin()->first, "phys_target_mode");  // still in name order
}

}  // namespace
