// A host for the command, relation-set and collection tests: it drives the
// calculation object in-process, records the ItemStore calls the module
// makes with the names they carry, and counts the copies it hands out that
// the module has not released yet.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ddsdk/host_interfaces.h"
#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"

namespace cmds_test {

struct HostCall {
  std::string call;     // "GetItemStore", "AddRequestVariables", ...
  std::string subject;  // the command, variable, block or collection named
  int transaction = -1;
  std::vector<std::string> names;  // the definitions of a set, in order
};

class RecordingHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  // A block copy that tells the host when the module releases it.
  class CountedBlock final : public CDDBlock {
   public:
    CountedBlock(const CDDDefinition& definition, int& live)
        : CDDBlock(definition, DDBLOCKKIND_STANDARD), live_(live) {
      ++live_;
    }
    ~CountedBlock() override { --live_; }

   private:
    int& live_;
  };

  RecordingHost() {
    calc.Init(this);
    calc.BuildCatalogue();
  }
  ~RecordingHost() { calc.Exit(); }

  // A fresh object of the named item, calculated by the module.
  template <class T>
  std::unique_ptr<T> calculate(const std::string& name) {
    auto object = std::make_unique<T>(definitionOf(name));
    T* result = calc.Calculate(context, object.get());
    EXPECT_EQ(result, object.get());
    return object;
  }

  static CDDDefinition definitionOf(const std::string& name) {
    for (const items::CatalogueRow& row : items::kCatalogue) {
      if (name == row.name) return CDDDefinition(row.id, CStrPP(row.name), row.kind);
    }
    ADD_FAILURE() << "no item " << name;
    return CDDDefinition();
  }

  std::vector<HostCall> calls;
  bool answerCopyBlock = true;
  int liveBlockCopies = 0;
  engine::AttributeCalculation calc;
  CalculationContext* const context = reinterpret_cast<CalculationContext*>(this);

  // ---- CalcHost
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override {
    calls.push_back({"GetItemStore", "", -1, {}});
    return this;
  }
  MessageSink* GetMessageSink() override { return this; }
  long Report(const CStrPP& text) override {
    calls.push_back({"Report", text.bytes(), -1, {}});
    return 0;
  }

  // ---- ItemStore
  long AddItem(CDDObject* item) override {
    calls.push_back({"AddItem", name(*item->getcDefinition()), -1, {}});
    return 0;
  }
  long AddRequestVariables(CDDTransactionRef* ref, CDDDefinitionSet* set) override {
    calls.push_back(
        {"AddRequestVariables", name(ref->getCommand()), ref->getTransaction(), names(*set)});
    return 0;
  }
  long AddReplyVariables(CDDTransactionRef* ref, CDDDefinitionSet* set) override {
    calls.push_back(
        {"AddReplyVariables", name(ref->getCommand()), ref->getTransaction(), names(*set)});
    return 0;
  }
  long AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* set) override {
    calls.push_back({"AddVariableRelations", name(*variable), -1, names(*set)});
    return 0;
  }
  CDDBlock* CopyBlock(CalculationContext* ctx, CDDDefinition* block) override {
    calls.push_back({"CopyBlock", name(*block), -1, {}});
    if (!answerCopyBlock) return nullptr;
    auto* copy = new CountedBlock(*block, liveBlockCopies);
    calc.Calculate(ctx, static_cast<CDDBlock*>(copy));
    return copy;
  }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    return new CDDCommonVariant(0L);
  }

 private:
  static std::string name(const CDDDefinition& definition) { return definition.getName().bytes(); }
  static std::vector<std::string> names(const CDDDefinitionSet& set) {
    std::vector<std::string> out;
    for (int i = 0; i < set.Count(); ++i) out.push_back(name(set.getItem(i)));
    return out;
  }
};

}  // namespace cmds_test
