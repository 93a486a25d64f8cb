// Copies of a collection share a member set only where nobody can change it
// any more: a change through one collection never shows in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ddlib/ddlib.h"
#include "host/core/session.h"

namespace {

CDDMember member(const char* name) {
  CDDMember m{CStrPP(name)};
  m.putDescription(CStrPP("Description of a member long enough to leave the string"));
  return m;
}

// A collection as a module builds it: the set handed over first, then filled.
std::unique_ptr<CDDCollection> builtCollection() {
  auto collection = std::make_unique<CDDCollection>(CDDDefinition(7, "coll", DDKIND_COLLECTION));
  auto* set = new CDDMemberSet();
  collection->setMemberSet(set);
  set->Add(member("a"));
  set->Add(member("b"));
  return collection;
}

int countOf(const CDDCollection& c) {
  return c.getMemberSet()->Count();
}

TEST(CollectionCopies, ChangesStayWithTheCollectionTheyWereMadeThrough) {
  auto original = builtCollection();
  CDDMemberSet* handedOver = original->getMemberSet();

  // The set given with setMemberSet is still its builder's to change: copied.
  CDDCollection first(std::as_const(*original));
  handedOver->Add(member("c"));
  EXPECT_EQ(countOf(*original), 3);
  EXPECT_EQ(countOf(first), 2);

  // A copy of a copy shares the library's own set ...
  CDDCollection second(first);
  EXPECT_EQ(std::as_const(second).getMemberSet(), std::as_const(first).getMemberSet());

  // ... until one of them asks for it to change it.
  CDDMemberSet* own = second.getMemberSet();
  own->Add(member("d"));
  EXPECT_EQ(countOf(first), 2);
  EXPECT_EQ(countOf(second), 3);

  // A set handed out to change is never shared again.
  CDDCollection third(second);
  own->Add(member("e"));
  EXPECT_EQ(countOf(second), 4);
  EXPECT_EQ(countOf(third), 3);
  ASSERT_NE(std::as_const(third).getMemberSet()->getItem(CStrPP("d")), nullptr);
  EXPECT_EQ(std::as_const(third).getMemberSet()->getItem(CStrPP("e")), nullptr);

  // Clone keeps the same rules.
  std::unique_ptr<CDDObject> clone = first.Clone();
  CDDCollection* cloned = clone->CastToCollection();
  cloned->getMemberSet()->Add(member("f"));
  EXPECT_EQ(countOf(first), 2);
  EXPECT_EQ(countOf(*cloned), 3);
}

TEST(CollectionCopies, NoMemberSetStaysNone) {
  CDDCollection empty(CDDDefinition(8, "none", DDKIND_COLLECTION));
  CDDCollection copy(empty);
  EXPECT_EQ(std::as_const(copy).getMemberSet(), nullptr);
  EXPECT_EQ(copy.getMemberSet(), nullptr);
}

// The host hands the module a new copy per request; what the module does to
// one never reaches the next.
TEST(CollectionCopies, HostCopiesAreIndependentOfEachOther) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  const host::ItemEntry* func1 = session.find("func1");
  ASSERT_NE(func1, nullptr);
  CDDDefinition definition = *func1->prototype->getcDefinition();

  for (int request = 0; request < 3; ++request) {
    std::unique_ptr<CDDCollection> copy(session.CopyCollection(session.context(), &definition));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(countOf(*copy), 4) << "request " << request;
    copy->getMemberSet()->Add(member("added by the module"));
  }
}

// A member whose attributes depend on a value is answered again once that
// value changes, and each answer still names the values it depends on.
TEST(CollectionCopies, ResolvedMembersFollowTheValuesTheyDependOn) {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  session.open();
  CDDDefinition func1 = *session.find("func1")->prototype->getcDefinition();
  std::unique_ptr<CDDCollection> copy(session.CopyCollection(session.context(), &func1));
  ASSERT_NE(copy, nullptr);

  for (const int enabled : {0, 1, 1, 0}) {
    session.values().set("func1_DI_simulation_enabled", CDDCommonVariant(enabled));
    std::vector<std::string> asked;
    session.valueQuestions = &asked;
    std::unique_ptr<CDDObject> member(
        session.ResolveMember(session.context(), copy.get(), "simulate_value"));
    session.valueQuestions = nullptr;
    ASSERT_NE(member, nullptr);
    CDDVariable* variable = member->CastToVariable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->getHandling(DDHANDLING_WRITE), std::optional<bool>(enabled == 1))
        << "simulation enabled " << enabled;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "func1_DI_simulation_enabled"), asked.end());
  }
}

}  // namespace
