// The hand-built floor of the benchmarks builds the very objects the module
// calculates: every item's JSON is the same either way.
#include <gtest/gtest.h>

#include "host/core/json_output.h"
#include "host/core/session.h"
#include "tests/support/hand_built_items.h"

namespace {

TEST(HandBuiltFloorTest, GivesTheModulesObjectForEveryItem) {
  host::Trace trace;
  host::Session session(DD_MODULE_PATH, trace);
  session.open();
  ASSERT_EQ(session.items().size(), 483u);
  for (const host::ItemEntry& item : session.items()) {
    const std::unique_ptr<CDDObject> calculated = session.calculate(item);
    const std::unique_ptr<CDDObject> floor = handbuilt::rebuild(*calculated);
    EXPECT_EQ(host::itemJson(*floor, std::nullopt), host::itemJson(*calculated, std::nullopt))
        << item.name;
  }
}

}  // namespace
