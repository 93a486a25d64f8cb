// Variables and their parts: class flags, type with limits and formats,
// enumerators and bit enumerators.
#pragma once

#include <utility>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ddlib/flags.h"
#include "ddlib/object.h"
#include "ddlib/variant.h"

// The class flags of a variable, addressed by code; every code that was put
// is remembered with its last value.
class DDLIB_API CDDVariableClass {
 public:
  // All flags live in one CDDFlags. Putting code 5 true and then false leaves bit 5 in the put
  // mask (0x20) and clears it from the set mask, so isClassInfoPut stays true while getClassInfo
  // turns false.
  CDDVariableClass() = default;
  CDDVariableClass(const CDDVariableClass&) = default;
  CDDVariableClass& operator=(const CDDVariableClass&) = default;
  CDDVariableClass(CDDVariableClass&&) noexcept = default;
  CDDVariableClass& operator=(CDDVariableClass&&) noexcept = default;
  virtual ~CDDVariableClass();

  // CDDFlags drops codes outside 0..31 without any error, so a code cast from an out-of-range
  // number changes no flag.
  void putClassInfo(enumDDVariableClassType code, bool set) { flags_.put(code, set); }
  // True when the code was put true last.
  bool getClassInfo(enumDDVariableClassType code) const { return flags_.isSet(code); }
  // The only way to tell a flag never put from one put false, since getClassInfo returns false for
  // both.
  bool isClassInfoPut(enumDDVariableClassType code) const { return flags_.isPut(code); }
  // Every code put, and which of them are true, as bit masks.
  const CDDFlags& getFlags() const { return flags_; }

 private:
  CDDFlags flags_;
};

// The value defaults to 0 and the texts to the empty string. Unlike a variable's label, these
// texts have no absent state.
class DDLIB_API CDDEnumerator {
 public:
  CDDEnumerator() = default;
  CDDEnumerator(const CDDEnumerator&) = default;
  CDDEnumerator& operator=(const CDDEnumerator&) = default;
  CDDEnumerator(CDDEnumerator&&) noexcept = default;
  CDDEnumerator& operator=(CDDEnumerator&&) noexcept = default;
  virtual ~CDDEnumerator();

  void putValue(long value) { value_ = value; }
  void putDescription(const CStrPP& text) { description_ = text; }
  void putDescription(CStrPP&& text) { description_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  long getValue() const { return value_; }
  const CStrPP& getDescription() const { return description_; }
  const CStrPP& getHelp() const { return help_; }

 private:
  long value_ = 0;
  CStrPP description_;
  CStrPP help_;
};

// Keeps enumerators in insertion order with no check on their values, so two with the same value
// are both held. getItem throws std::out_of_range outside 0..Count()-1.
class DDLIB_API CDDEnumeratorSet {
 public:
  CDDEnumeratorSet() = default;
  CDDEnumeratorSet(const CDDEnumeratorSet&) = default;
  CDDEnumeratorSet& operator=(const CDDEnumeratorSet&) = default;
  CDDEnumeratorSet(CDDEnumeratorSet&&) noexcept = default;
  CDDEnumeratorSet& operator=(CDDEnumeratorSet&&) noexcept = default;
  virtual ~CDDEnumeratorSet();

  void Add(const CDDEnumerator& enumerator) { items_.push_back(enumerator); }
  void Add(CDDEnumerator&& enumerator) { items_.push_back(std::move(enumerator)); }
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDEnumerator& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDEnumerator> items_;
};

class DDLIB_API CDDBitEnumerator {
 public:
  // The bit value is fixed here and has no setter. The method stays the empty definition until
  // putMethod is called.
  explicit CDDBitEnumerator(long bit) : value_(bit) {}
  CDDBitEnumerator(const CDDBitEnumerator&) = default;
  CDDBitEnumerator& operator=(const CDDBitEnumerator&) = default;
  CDDBitEnumerator(CDDBitEnumerator&&) noexcept = default;
  CDDBitEnumerator& operator=(CDDBitEnumerator&&) noexcept = default;
  virtual ~CDDBitEnumerator();

  void putDescription(const CStrPP& text) { description_ = text; }
  void putDescription(CStrPP&& text) { description_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  void putMethod(const CDDDefinition& method) { method_ = method; }
  long getValue() const { return value_; }
  const CStrPP& getDescription() const { return description_; }
  const CStrPP& getHelp() const { return help_; }
  const CDDDefinition& getMethod() const { return method_; }

 private:
  long value_;
  CStrPP description_;
  CStrPP help_;
  CDDDefinition method_;
};

// Follows the same order and bounds rules as CDDEnumeratorSet.
class DDLIB_API CDDBitEnumeratorSet {
 public:
  CDDBitEnumeratorSet() = default;
  CDDBitEnumeratorSet(const CDDBitEnumeratorSet&) = default;
  CDDBitEnumeratorSet& operator=(const CDDBitEnumeratorSet&) = default;
  CDDBitEnumeratorSet(CDDBitEnumeratorSet&&) noexcept = default;
  CDDBitEnumeratorSet& operator=(CDDBitEnumeratorSet&&) noexcept = default;
  virtual ~CDDBitEnumeratorSet();

  void Add(const CDDBitEnumerator& enumerator) { items_.push_back(enumerator); }
  void Add(CDDBitEnumerator&& enumerator) { items_.push_back(std::move(enumerator)); }
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDBitEnumerator& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDBitEnumerator> items_;
};

// The data type of a variable. Every attribute that was never put reads back
// as absent (std::nullopt).
class DDLIB_API CDDType {
 public:
  // The variable type is fixed at construction. Every other attribute starts absent, and both
  // enumerator sets start empty.
  explicit CDDType(enumDDVariableType type) : type_(type) {}
  CDDType(const CDDType&) = default;
  CDDType& operator=(const CDDType&) = default;
  CDDType(CDDType&&) noexcept = default;
  CDDType& operator=(CDDType&&) noexcept = default;
  virtual ~CDDType();

  void putSize(int size) { size_ = size; }
  void putScalingFactor(double factor) { scalingFactor_ = factor; }
  void putDisplayFormat(const CStrPP& format) { displayFormat_ = format; }
  void putDisplayFormat(CStrPP&& format) { displayFormat_ = std::move(format); }
  void putEditFormat(const CStrPP& format) { editFormat_ = format; }
  void putEditFormat(CStrPP&& format) { editFormat_ = std::move(format); }
  void putMaxRangeNo(int range) { maxRangeNo_ = range; }
  // Limits are kept per range number in a map, so putting range 0 twice keeps only the second
  // value. Range numbers are not checked against maxRangeNo.
  void putMinValues(int range, const CDDCommonVariant& value) { minValues_[range] = value; }
  void putMaxValues(int range, const CDDCommonVariant& value) { maxValues_[range] = value; }
  void putDefaultValue(const CDDCommonVariant& value) { defaultValue_ = value; }
  void putMaxEnumIndex(long index) { maxEnumIndex_ = index; }
  void putMaxBitEnumIndex(long index) { maxBitEnumIndex_ = index; }
  // These pointers point into this type and are used to fill the sets. Changes through them change
  // this object; enumerators() and bitEnumerators() give the read-only views.
  CDDEnumeratorSet* getEnumeratorSet() { return &enumerators_; }
  CDDBitEnumeratorSet* getBitEnumeratorSet() { return &bitEnumerators_; }

  enumDDVariableType getType() const { return type_; }
  const std::optional<int>& getSize() const { return size_; }
  const std::optional<double>& getScalingFactor() const { return scalingFactor_; }
  const std::optional<CStrPP>& getDisplayFormat() const { return displayFormat_; }
  const std::optional<CStrPP>& getEditFormat() const { return editFormat_; }
  const std::optional<int>& getMaxRangeNo() const { return maxRangeNo_; }
  // Iterates in ascending range number and is empty when no limit was put. For example, after
  // putMinValues(2, v) and then putMinValues(0, w), it yields range 0 first and then range 2.
  const std::map<int, CDDCommonVariant>& getMinValues() const { return minValues_; }
  const std::map<int, CDDCommonVariant>& getMaxValues() const { return maxValues_; }
  const std::optional<CDDCommonVariant>& getDefaultValue() const { return defaultValue_; }
  const std::optional<long>& getMaxEnumIndex() const { return maxEnumIndex_; }
  const std::optional<long>& getMaxBitEnumIndex() const { return maxBitEnumIndex_; }
  const CDDEnumeratorSet& enumerators() const { return enumerators_; }
  const CDDBitEnumeratorSet& bitEnumerators() const { return bitEnumerators_; }

 private:
  // Fixed at construction; it is the only member with no put method.
  enumDDVariableType type_;
  std::optional<int> size_;
  std::optional<double> scalingFactor_;
  std::optional<CStrPP> displayFormat_;
  std::optional<CStrPP> editFormat_;
  std::optional<int> maxRangeNo_;
  std::map<int, CDDCommonVariant> minValues_;
  std::map<int, CDDCommonVariant> maxValues_;
  std::optional<CDDCommonVariant> defaultValue_;
  std::optional<long> maxEnumIndex_;
  std::optional<long> maxBitEnumIndex_;
  CDDEnumeratorSet enumerators_;
  CDDBitEnumeratorSet bitEnumerators_;
};

// The copy constructor is declared because type_ and the action lists are unique_ptrs. Since
// CDDObject deletes copy assignment, variables can be copied or cloned but never assigned.
class DDLIB_API CDDVariable : public CDDObject {
 public:
  explicit CDDVariable(const CDDDefinition& definition) : CDDObject(definition) {}
  CDDVariable(const CDDVariable& other);
  ~CDDVariable() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDVariable* CastToVariable() override { return this; }

  void putLabel(const CStrPP& text) { label_ = text; }
  void putLabel(CStrPP&& text) { label_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  // Points into this variable, so flags put through it change this variable; classInfo gives the
  // read-only view.
  CDDVariableClass* getClass() { return &class_; }
  // Stores the value that getHandling later returns for the same code; read and write are kept
  // independently.
  void putHandling(enumDDVariableHandlingType code, bool allowed);
  // Takes ownership of the type.
  void setTypeInfo(CDDType* type) { type_.reset(type); }
  // Null until setTypeInfo. It hands out a changeable pointer even from a const variable, valid
  // until the next setTypeInfo or the variable's destruction.
  CDDType* getTypeInfo() const { return type_.get(); }
  void putConstantUnit(const CStrPP& unit) { unit_ = unit; }
  void putConstantUnit(CStrPP&& unit) { unit_ = std::move(unit); }
  // Take ownership of the lists.
  void setPreEditActions(CDDDefinitionList* list) { preEdit_.reset(list); }
  // Each call deletes the list held before and owns the new one. Pass a list from new and never
  // delete it afterwards; passing null clears it.
  void setPostEditActions(CDDDefinitionList* list) { postEdit_.reset(list); }

  const std::optional<CStrPP>& getLabel() const { return label_; }
  const std::optional<CStrPP>& getHelp() const { return help_; }
  const CDDVariableClass& classInfo() const { return class_; }
  // Last value put for read (code 1) or write (code 0); absent when never put.
  std::optional<bool> getHandling(enumDDVariableHandlingType code) const;
  const std::optional<CStrPP>& getConstantUnit() const { return unit_; }
  // Null when never set, which stays distinct from a list that was set with no entries.
  const CDDDefinitionList* getPreEditActions() const { return preEdit_.get(); }
  const CDDDefinitionList* getPostEditActions() const { return postEdit_.get(); }

 private:
  std::optional<CStrPP> label_;
  std::optional<CStrPP> help_;
  CDDVariableClass class_;
  // Write and read are held apart so that each can be absent, true or false on its own.
  std::optional<bool> write_;
  std::optional<bool> read_;
  std::unique_ptr<CDDType> type_;
  // Absent when never put, which stays distinct from a unit put as the empty text.
  std::optional<CStrPP> unit_;
  std::unique_ptr<CDDDefinitionList> preEdit_;
  std::unique_ptr<CDDDefinitionList> postEdit_;
};
