// A host for menu tests: it records what the module asks of ItemStore, in
// order, answers from collections and values the test sets up, can be told
// to answer null, and counts the objects it hands out that are still alive.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ddsdk/host_interfaces.h"
#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"

namespace menus_test {

// Objects handed to the module; alive counts those not yet deleted.
inline int alive = 0;
template <class T>
class Counted final : public T {
 public:
  template <class... Args>
  explicit Counted(Args&&... args) : T(std::forward<Args>(args)...) {
    ++alive;
  }
  ~Counted() override { --alive; }
};

struct MemberRow {
  const char* collection;
  const char* member;
  const char* target;
  const char* description;
};

// The members the menus refer to, as the collections of the device carry them.
inline const std::vector<MemberRow> kMembers = {
    {"trans1", "actual_mode", "trans1_actual_mode",
     "Discrete Input 1  |de|Diskreter Eingang 1  |fr|Entr\xe9"
     "e TOR 1  |it|Ingresso digitale 1  |es|Entrada digital 1"},
    {"func1", "actual_mode", "func1_DI_actual_mode",
     "Discrete Input Function Block 1  |de|Discrete Input Function Block 1  |fr|Entr\xe9"
     "e TOR - Bloc fonctionnel 1  |it|Ingresso digitale Blocco funzionale 1  |es|Entrada digital "
     "Bloque de funci\xf3n 1"},
    {"stdView", "trans1_DI_value", "trans1_DI_value", "Primary value  |de|Primary Value"},
    {"stdView", "func1_DI_invert", "func1_DI_invert", "Invert  |de|Invertieren"},
    {"stdView", "phys_ident_number", "phys_ident_number", "Ident Number  |de|Ident Number"},
    {"stdView", "func1_DI_out_value", "func1_DI_out_value", "Out value  |de|Out Wert"},
    {"stdView", "func1_DI_out_status_limit", "func1_DI_out_status_limit",
     "Out status  |de|Out Status"},
    {"stdView", "phys_blk_profile_rev", "phys_blk_profile_rev",
     "Device profile  |de|Geraeteprofil"},
    {"stdView", "phys_descriptor", "phys_descriptor", "Descriptor  |de|Descriptor"},
    {"stdView", "phys_device_ser_num", "phys_device_ser_num", "Serial number  |de|Serien Nummer"},
    {"stdView", "phys_tag_desc", "phys_tag_desc", "Tag  |de|Messtelle"},
};

class RecordingHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  RecordingHost() {
    alive = 0;
    calc.Init(this);
    calc.BuildCatalogue();
    calls.clear();
  }
  ~RecordingHost() { calc.Exit(); }

  // ---- what the test sets up
  std::map<std::string, CDDCommonVariant> values;  // absent: GetVariableValue answers null
  std::set<int> nullCopies;                        // CopyCollection call numbers (1-based)
  std::set<int> copiesWithoutMembers;              // ... answered with an empty member set
  std::set<std::string> unresolvable;              // member names ResolveMember does not know

  // ---- what the module asked, e.g. "CopyCollection stdView"
  std::vector<std::string> calls;
  std::vector<std::string> reports;

  engine::AttributeCalculation calc;
  // The context is opaque to the module; any address the host recognises.
  CalculationContext* const context = reinterpret_cast<CalculationContext*>(&contextToken_);

  // The menu of that name, calculated by the module.
  std::unique_ptr<CDDMenu> menu(const char* name) {
    auto menu = std::make_unique<CDDMenu>(calc.definition(idOf(name)));
    calc.Calculate(context, menu.get());
    return menu;
  }

  static engine::ItemId idOf(const std::string& name) {
    for (const items::CatalogueRow& row : items::kCatalogue) {
      if (name == row.name) return row.id;
    }
    return 0;
  }

  // ---- CalcHost
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return this; }
  MessageSink* GetMessageSink() override { return this; }
  long Report(const CStrPP& text) override {
    reports.push_back(text.bytes());
    return 0;
  }

  // ---- ItemStore
  long AddItem(CDDObject*) override { return 0; }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }

  CDDCollection* CopyCollection(CalculationContext* c, CDDDefinition* collection) override {
    const std::string name = collection->getName().bytes();
    calls.push_back("CopyCollection " + name);
    ++copyCalls_;
    if (c != context || nullCopies.count(copyCalls_)) return nullptr;
    auto* copy = new Counted<CDDCollection>(*collection);
    copy->setMemberSet(new CDDMemberSet());
    if (copiesWithoutMembers.count(copyCalls_)) return copy;
    for (const MemberRow& row : kMembers) {
      if (name != row.collection) continue;
      CDDMember member{CStrPP(row.member)};
      member.putDefinition(calc.definition(idOf(row.target)));
      member.putDescription(row.description);
      member.putHelp("");
      copy->getMemberSet()->Add(member);
    }
    return copy;
  }

  CDDObject* ResolveMember(CalculationContext* c, CDDCollection* collection,
                           CStrPP member) override {
    calls.push_back("ResolveMember " + collection->getcDefinition()->getName().bytes() + " " +
                    member.bytes());
    if (c != context || unresolvable.count(member.bytes())) return nullptr;
    const CDDMember* found = collection->getMemberSet()->getItem(member);
    if (found == nullptr) return nullptr;
    return new Counted<CDDVariable>(found->getDefinition());
  }

  CDDCommonVariant* GetVariableValue(CalculationContext* c, CDDDefinition* variable) override {
    const std::string name = variable->getName().bytes();
    calls.push_back("GetVariableValue " + name);
    const auto value = values.find(name);
    if (c != context || value == values.end()) return nullptr;
    return new Counted<CDDCommonVariant>(value->second);
  }

 private:
  int contextToken_ = 0;
  int copyCalls_ = 0;
};

// The names of a menu's items, in order.
inline std::vector<std::string> itemNames(const CDDMenu& menu) {
  std::vector<std::string> names;
  const CDDMenuItemList* list = menu.getMenuItems();
  for (int i = 0; list && i < list->Count(); ++i) {
    names.push_back(list->getItem(i).getDefinition().getName().bytes());
  }
  return names;
}

}  // namespace menus_test
