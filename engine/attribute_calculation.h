// The calculation object: the one object through which a host reaches
// everything device-specific. It keeps each item's calculation function and
// definition in tables indexed by ItemId.
#pragma once

#include <array>
#include <memory>

#include "ddsdk/module_interfaces.h"
#include "engine/item_id.h"

namespace engine {

// Forward declaration so that CalcFunction can take the calculation object; an item function gets
// it, the context and the object, and returns the object that dispatch hands back.
class AttributeCalculation;
using CalcFunction = CDDObject* (*)(AttributeCalculation&, CalculationContext*, CDDObject*);

// Owns each item's definition through definitions_ and keeps a pointer to the host; copying is
// deleted, so exactly one object owns those tables.
class AttributeCalculation final : public AttributeCalculationInterface {
 public:
  AttributeCalculation() = default;
  AttributeCalculation(const AttributeCalculation&) = delete;
  AttributeCalculation& operator=(const AttributeCalculation&) = delete;
  ~AttributeCalculation() override;

  void Init(CalcHost* host) override;
  bool IsAvailable() override { return true; }
  // Clears only the host pointer; both tables keep their entries, so definitions stay readable
  // after Exit.
  void Exit() override { host_ = nullptr; }
  // Run after Init: each template made here goes to the ItemStore reached through host_.
  void BuildCatalogue() override;

  // Each typed Calculate forwards to dispatch, which works out the item from the object itself; an
  // item with no function gets its object back unchanged.
  CDDVariable* Calculate(CalculationContext* c, CDDVariable* o) override { return dispatch(c, o); }
  CDDCommand* Calculate(CalculationContext* c, CDDCommand* o) override { return dispatch(c, o); }
  CDDMenu* Calculate(CalculationContext* c, CDDMenu* o) override { return dispatch(c, o); }
  CDDEditDisplay* Calculate(CalculationContext* c, CDDEditDisplay* o) override {
    return dispatch(c, o);
  }
  CDDMethod* Calculate(CalculationContext* c, CDDMethod* o) override { return dispatch(c, o); }
  CDDRefresh* Calculate(CalculationContext* c, CDDRefresh* o) override { return dispatch(c, o); }
  CDDUnit* Calculate(CalculationContext* c, CDDUnit* o) override { return dispatch(c, o); }
  CDDWriteAsOne* Calculate(CalculationContext* c, CDDWriteAsOne* o) override {
    return dispatch(c, o);
  }
  CDDArray* Calculate(CalculationContext* c, CDDArray* o) override { return dispatch(c, o); }
  bool CalculateMenuValidity(CalculationContext* context, CDDMenu* menu) override;
  CDDCollection* Calculate(CalculationContext* c, CDDCollection* o) override {
    return dispatch(c, o);
  }
  bool CalculateMethodValidity(CalculationContext* context, CDDMethod* method) override;
  int32_t ExecuteMethod(CalculationContext* context, CDDMethod* method, MethodArgument argument,
                        bool suppressAbort) override;
  CDDItemArray* Calculate(CalculationContext* c, CDDItemArray* o) override {
    return dispatch(c, o);
  }
  CDDConnection* Calculate(CalculationContext* c, CDDConnection* o) override {
    return dispatch(c, o);
  }
  CDDBlock* Calculate(CalculationContext* c, CDDBlock* o) override { return dispatch(c, o); }
  CDDRecord* Calculate(CalculationContext* c, CDDRecord* o) override { return dispatch(c, o); }
  CDDVariableList* Calculate(CalculationContext* c, CDDVariableList* o) override {
    return dispatch(c, o);
  }
  bool CalculateVariableValidity(CalculationContext* context, CDDVariable* variable) override;
  CDDResponseCodes* Calculate(CalculationContext* c, CDDResponseCodes* o) override {
    return dispatch(c, o);
  }
  CDDChart* Calculate(CalculationContext* c, CDDChart* o) override { return dispatch(c, o); }
  CDDGraph* Calculate(CalculationContext* c, CDDGraph* o) override { return dispatch(c, o); }

  // ---- for the item functions
  CalcHost* host() const { return host_; }
  // The host's ItemStore; one that answers nothing when the host gives none.
  ItemStore& itemStore() const;
  // The catalogue's definition of an item; the catalogue must be built.
  CDDDefinition& definition(ItemId id) const { return *definitions_.at(id); }
  // The bounds-checked test to use before definition(): that one indexes with at(), which throws
  // std::out_of_range for an id outside 0..483, and it dereferences an empty entry as it stands.
  // For example, 484 gives false, and 0 gives false unless a definition was made for it.
  bool hasDefinition(ItemId id) const { return id >= 0 && id < kItemTableSize && definitions_[id]; }
  // Sends one error text to the host's MessageSink.
  void report(const CStrPP& text) const;

 private:
  // One table index: the object's ItemId selects its calculation function.
  template <class T>
  T* dispatch(CalculationContext* context, T* object) {
    // The table index comes from the object's own definition, not from the overload that was
    // called.
    const ItemId id = static_cast<ItemId>(object->getcDefinition()->getID());
    // Negative ids, ids of 484 or more and ids without a function return the object as given. For
    // example, an object with id 600 comes back untouched.
    if (id < 0 || id >= kItemTableSize || functions_[id] == nullptr) return object;
    // Whatever the item function returns is cast to T without a check, so an item function must
    // return an object of the class it was given.
    return static_cast<T*>(functions_[id](*this, context, object));
  }

  void createItem(ItemId id, const char* name, enumDDObjectKind kind);

  // Set by Init and cleared by Exit.
  CalcHost* host_ = nullptr;
  // Value-initialised to all null; a null entry makes dispatch return the object unchanged.
  std::array<CalcFunction, kItemTableSize> functions_{};
  // Filled by createItem during BuildCatalogue; ids that no catalogue row names stay empty.
  std::array<std::unique_ptr<CDDDefinition>, kItemTableSize> definitions_{};
};

}  // namespace engine
