// ddhost asks validity on one kept object per item: the answers still follow
// the current values; items without validity are refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/session.h"

namespace {

// The density switch goes 0, 1, back to 0 and then 2, so a stale answer or a value valid for
// neither item shows; the low-density item is valid only at 0, the high-density item only at 1.
TEST(SessionValidity, FollowsTheControllingValueAcrossQuestions) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  const host::ItemEntry* lowDensity = session.find("trans1_frequency_switch_low_ld");
  const host::ItemEntry* highDensity = session.find("trans1_frequency_switch_low_hd");
  ASSERT_NE(lowDensity, nullptr);
  ASSERT_NE(highDensity, nullptr);

  for (const int densitySwitch : {0, 1, 0, 2}) {
    session.values().set("trans1_density_switch", CDDCommonVariant(densitySwitch));
    EXPECT_EQ(session.validity(*lowDensity), densitySwitch == 0) << densitySwitch;
    EXPECT_EQ(session.validity(*highDensity), densitySwitch == 1) << densitySwitch;
  }
}

// A command has no validity, so asking raises invalid_argument; an entry not taken from the
// session, built around a cloned prototype, is still answered from the current values.
TEST(SessionValidity, RefusesItemsWithoutValidityAndAnswersForeignEntries) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  const host::ItemEntry* command = nullptr;
  for (const host::ItemEntry& item : session.items()) {
    // The loop keeps the last command it meets; any command would serve.
    if (item.kindCode == DDKIND_COMMAND) command = &item;
  }
  ASSERT_NE(command, nullptr);
  EXPECT_THROW(session.validity(*command), std::invalid_argument);

  const host::ItemEntry* variable = session.find("trans1_frequency_switch_low_ld");
  ASSERT_NE(variable, nullptr);
  // Same id, name and kind, but a cloned prototype, so the session cannot know this entry by
  // address.
  const host::ItemEntry foreign{variable->id, variable->name, variable->kindCode,
                                variable->prototype->Clone()};
  session.values().set("trans1_density_switch", CDDCommonVariant(1));
  EXPECT_FALSE(session.validity(foreign));
  session.values().set("trans1_density_switch", CDDCommonVariant(0));
  EXPECT_TRUE(session.validity(foreign));
}

}  // namespace
