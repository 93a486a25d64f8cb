// The module driven end to end by the reference host's own session code, in
// the order a host must: calculation object, Init, catalogue, calculations,
// validity, Exit, destruction, unload.
#include <map>

#include "host/core/session.h"
#include "tests/windows/loaded_dll.h"

WIN_TEST(Calculation, CatalogueOfTheDevice) {
  host::Trace trace;
  host::Session session(wintest::moduleBesideProgram(), trace);
  session.open();
  std::map<int, int> kinds;
  for (const host::ItemEntry& item : session.items()) ++kinds[item.kindCode];
  CHECK_EQ(session.items().size(), size_t(483));
  CHECK_EQ(kinds[DDKIND_VARIABLE], 220);
  CHECK_EQ(kinds[DDKIND_COMMAND], 116);
  CHECK_EQ(kinds[DDKIND_MENU], 119);
  CHECK_EQ(kinds[DDKIND_METHOD], 21);
  CHECK(session.reports().empty());
}

WIN_TEST(Calculation, EveryItemCalculatesAsItself) {
  host::Trace trace;
  host::Session session(wintest::moduleBesideProgram(), trace);
  session.open();
  for (const host::ItemEntry& item : session.items()) {
    const std::unique_ptr<CDDObject> object = session.calculate(item);
    CHECK(object != nullptr);
    CHECK_EQ(object->getcDefinition()->getID(), item.id);
    if (session.hasValidity(item)) session.validity(item);
  }
  CHECK(session.reports().empty());
}

WIN_TEST(Calculation, ObjectsAreIndependent) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  const auto create = module.get<GetAttributeCalculationFn>("GetAttributeCalculation");
  std::unique_ptr<AttributeCalculationInterface> first(create());
  std::unique_ptr<AttributeCalculationInterface> second(create());
  CHECK(first != nullptr && second != nullptr && first != second);
  // Never initialised: destroyed without a host, leaving the other usable.
  first.reset();
  CHECK(second->IsAvailable());
}
