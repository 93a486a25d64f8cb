// The calculation object's dispatch, switches, error texts and lifecycle,
// seen through a recording host.
#include <gtest/gtest.h>

#include "engine/attribute_calculation.h"
#include "engine/cleanup_chain.h"
#include "items/data/catalogue.h"
#include "tests/support/recording_host.h"

namespace {

using engine::AttributeCalculation;
using testing_support::Counted;
using testing_support::RecordingHost;

// Each test starts from an initialised object whose catalogue is built, with the host's call
// record emptied after that setup, so `host.calls` holds only the calls the test itself causes.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calc.Init(&host);
    calc.BuildCatalogue();
    host.calls.clear();
  }
  // Catalogue rows are stored from id 1 up, so id 5 reads `kCatalogue[4]`; the id must lie within
  // the catalogue's ids.
  CDDDefinition definitionOf(engine::ItemId id) {
    return CDDDefinition(id, items::kCatalogue[id - 1].name, items::kCatalogue[id - 1].kind);
  }
  RecordingHost host;
  AttributeCalculation calc;
};

// Destroying the chain destroys every object added to it, the last added first, and `Add` hands
// back the pointer it was given.
TEST(CleanupChainTest, ReleasesNewestFirst) {
  std::vector<int> order;
  struct Tracked {
    Tracked(std::vector<int>& o, int n) : order(o), number(n) {}
    ~Tracked() { order.push_back(number); }
    std::vector<int>& order;
    int number;
  };
  // More than the chain holds without allocating, so that both parts count.
  constexpr int kCount = 12;
  {
    engine::CleanupChain chain;
    for (int n = 1; n <= kCount; ++n) EXPECT_EQ(chain.Add(new Tracked(order, n))->number, n);
    // A null pointer comes back as null, and no thirteenth number appears in `order`.
    EXPECT_EQ(chain.Add<Tracked>(nullptr), nullptr);
  }
  // Twelve additions must be destroyed as 12, 11, …, 1.
  std::vector<int> newestFirst;
  for (int n = kCount; n >= 1; --n) newestFirst.push_back(n);
  EXPECT_EQ(order, newestFirst);
}

// Ids of -1 and 0, and ids from 484 up, lie outside the 483 catalogued items: `Calculate` returns
// the object it was given, leaves its attributes unavailable and makes no host call.
TEST_F(EngineTest, ObjectsOutsideTheTablesComeBackUntouched) {
  for (long id : {-1L, 0L, 484L, 100000L}) {
    CDDVariable variable(CDDDefinition(id, "x", DDKIND_VARIABLE));
    EXPECT_EQ(calc.Calculate(nullptr, &variable), &variable) << id;
    EXPECT_FALSE(variable.getAttributesAvailable()) << id;
  }
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(EngineTest, EveryItemIsCalculatedThroughTheEntryOfItsClass) {
  // `BuildCatalogue` hands the host one prototype per catalogued item, 483 in all.
  ASSERT_EQ(host.addedItems.size(), 483u);
  for (const auto& prototype : host.addedItems) {
    std::unique_ptr<CDDObject> object = prototype->Clone();
    EXPECT_EQ(ddCalculateAny(calc, nullptr, object.get()), object.get());
    EXPECT_TRUE(object->getAttributesAvailable()) << object->getcDefinition()->getName().bytes();
  }
}

// Negative ids get false from each validity check and -1 from `ExecuteMethod`, and nothing is
// reported, not even a fetch of the message sink.
TEST_F(EngineTest, NegativeIdsAnswerNeutrallyWithoutReport) {
  CDDVariable variable(CDDDefinition(-1, "x", DDKIND_VARIABLE));
  CDDMenu menu(CDDDefinition(-1, "x", DDKIND_MENU));
  CDDMethod method(CDDDefinition(-1, "x", DDKIND_METHOD));
  EXPECT_FALSE(calc.CalculateVariableValidity(nullptr, &variable));
  EXPECT_FALSE(calc.CalculateMenuValidity(nullptr, &menu));
  EXPECT_FALSE(calc.CalculateMethodValidity(nullptr, &method));
  EXPECT_EQ(calc.ExecuteMethod(nullptr, &method, nullptr, false), -1);
  EXPECT_TRUE(host.calls.empty());
}

// Each object carries a real id in a class of the wrong kind, so each check answers false and
// reports the object's name together with the check it failed.
TEST_F(EngineTest, ValiditySwitchesReportItemsOfAnotherKind) {
  // trans1_blk_reserve (5) is a variable, Page_diagnosis_trans1 (2) a menu,
  // read_trans1_blk (4) a command.
  CDDMenu variableAsMenu(definitionOf(5));
  CDDVariable menuAsVariable(definitionOf(2));
  CDDMethod commandAsMethod(definitionOf(4));
  EXPECT_FALSE(calc.CalculateMenuValidity(nullptr, &variableAsMenu));
  EXPECT_FALSE(calc.CalculateVariableValidity(nullptr, &menuAsVariable));
  EXPECT_FALSE(calc.CalculateMethodValidity(nullptr, &commandAsMethod));
  EXPECT_EQ(host.reports,
            (std::vector<std::string>{
                ":   0,  0 : illegal object ID (calculate Menu validity) for object "
                "trans1_blk_reserve",
                ":   0,  0 : illegal object ID (calculate Variable validity) for object "
                "Page_diagnosis_trans1",
                ":   0,  0 : illegal object ID (calculate Method validity) for object "
                "read_trans1_blk"}));
  // Each of the three reports fetches the message sink once.
  EXPECT_EQ(host.count("CalcHost.GetMessageSink"), 3);
}

TEST_F(EngineTest, ExecuteReportsItemsThatAreNoMethods) {
  for (engine::ItemId id : {2, 115}) {  // a menu, a variable
    // The reports are cleared on each pass, so each comparison sees only the report from that
    // pass's id.
    host.reports.clear();
    CDDMethod method(definitionOf(id));
    EXPECT_EQ(calc.ExecuteMethod(nullptr, &method, nullptr, false), -1);
    EXPECT_EQ(host.reports, (std::vector<std::string>{":   0,  0 : illegal method ID (execute)"}));
  }
}

// No host calls are made when an object is destroyed without `Init`, or after `Init` without
// `BuildCatalogue`.
TEST(EngineLifecycleTest, DestroyingBeforeTheCatalogueTouchesNoHost) {
  RecordingHost host;
  {
    AttributeCalculation never_initialised;
    // `IsAvailable` is already true before `Init`.
    EXPECT_TRUE(never_initialised.IsAvailable());
  }
  {
    AttributeCalculation initialised;
    initialised.Init(&host);
  }
  EXPECT_TRUE(host.calls.empty());
}

// After `Exit` the host pointer is null, but catalogue definitions can still be read, as with id
// 338 here.
TEST(EngineLifecycleTest, ExitForgetsTheHostAndKeepsTheCatalogue) {
  RecordingHost host;
  AttributeCalculation calc;
  calc.Init(&host);
  calc.BuildCatalogue();
  calc.Exit();
  EXPECT_EQ(calc.host(), nullptr);
  EXPECT_EQ(calc.definition(338).getName().bytes(), "trans1_frequency_switch_low_ld");
}

}  // namespace
