// A variable read for its attributes is lent again only while the values its
// calculation asked for stay as they were: a changed controlling value gives
// a new calculation, an unrelated change or the same value again does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/session.h"

namespace {

struct Read {
  const CDDObject* object;
  bool writable;
};

Read readFor(host::Session& session, const host::ItemEntry& item) {
  std::shared_ptr<CDDObject> holder;
  CDDObject& object = session.calculatedForReading(item, holder);
  return {&object, object.CastToVariable()->getHandling(DDHANDLING_WRITE).value_or(false)};
}

TEST(SessionReading, ALentVariableFollowsTheValuesItAskedFor) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  const host::ItemEntry* simulated = session.find("func1_DI_simulate_value");
  ASSERT_NE(simulated, nullptr);

  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(0));
  const Read off = readFor(session, *simulated);
  EXPECT_FALSE(off.writable);
  // Nothing it asked for changed: the same object again.
  session.values().set("phys_tag_desc", CDDCommonVariant(CStrPP("LS-101")));
  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(0));
  EXPECT_EQ(readFor(session, *simulated).object, off.object);

  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(1));
  const Read on = readFor(session, *simulated);
  EXPECT_TRUE(on.writable);

  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(0));
  EXPECT_FALSE(readFor(session, *simulated).writable);
}

TEST(SessionReading, ALentObjectOutlivesTheNextCalculationOfItsVariable) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  const host::ItemEntry* simulated = session.find("func1_DI_simulate_value");
  ASSERT_NE(simulated, nullptr);
  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(1));
  std::shared_ptr<CDDObject> first;
  CDDObject& kept = session.calculatedForReading(*simulated, first);
  session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(0));
  std::shared_ptr<CDDObject> second;
  session.calculatedForReading(*simulated, second);
  // The caller still reads what it was lent, as it was.
  EXPECT_EQ(kept.CastToVariable()->getHandling(DDHANDLING_WRITE), true);
}

}  // namespace
