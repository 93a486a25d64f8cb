// The one template every variable is calculated with: the variable's data
// row drives which attributes are put; conditional attributes ask the host
// for the value that decides them.
#include <utility>

#include "engine/module_owned.h"
#include "items/conditions.h"
#include "items/data/variables.h"
#include "items/item_functions.h"

namespace items {

namespace {

// Cleared, in this order, before a variable's own class flags are set.
constexpr int kClearedClassFlags[] = {2, 15, 14, 9, 10, 11, 16, 13, 18, 12};
// Matches the 19-bit class mask: putClass tests codes 0 to 18, so higher bits of classMask are
// never put.
constexpr int kClassFlagCount = 19;

// Integers are narrowed to int; a value of any other kind gives a default-constructed variant.
CDDCommonVariant variantOf(const DataValue& value) {
  switch (value.kind) {
    case DataValue::kReal:
      return CDDCommonVariant(value.real);
    case DataValue::kText:
      return CDDCommonVariant(value.text);
    case DataValue::kInt:
      return CDDCommonVariant(static_cast<int>(value.integer));
    default:
      return CDDCommonVariant();
  }
}

// A variable without a label of its own still gets one: the empty text.
void putTexts(CDDVariable& variable, const VariableRow& row) {
  variable.putLabel(CStrPP(row.label.view()));
  // Help is put only when the row carries it, unlike the label, which is always put.
  if (row.help.present()) variable.putHelp(CStrPP(row.help.view()));
}

// Every cleared flag the row does not set is put false; every flag the row
// sets is put true, each once.
void putClass(CDDVariable& variable, const VariableRow& row) {
  // Example: with bit 2 set and bit 15 clear in classMask, code 15 is put false, and code 2 is
  // skipped by the first loop and put true by the second. A code in neither the cleared list nor
  // the mask is left as the class already has it.
  CDDVariableClass& flags = *variable.getClass();
  for (int code : kClearedClassFlags) {
    if (((row.classMask >> code) & 1U) == 0) {
      flags.putClassInfo(enumDDVariableClassType(code), false);
    }
  }
  for (int code = 0; code < kClassFlagCount; ++code) {
    if ((row.classMask >> code) & 1U) flags.putClassInfo(enumDDVariableClassType(code), true);
  }
}

void putArithmetic(CDDType& type, const VariableRow& row, Text format) {
  // Float types keep their size as they are; the other arithmetic types take the row's size.
  if (row.type != kFloat) type.putSize(row.size);
  type.putScalingFactor(1.0);
  // The row's own formats replace the type's.
  type.putDisplayFormat(CStrPP((row.displayFormat.present() ? row.displayFormat : format).view()));
  type.putEditFormat(CStrPP((row.editFormat.present() ? row.editFormat : format).view()));
  const bool limited = row.min.present() && row.max.present();
  // One range, numbered 0, only when both min and max are present; a row with just one of them
  // gets -1 and no limits.
  type.putMaxRangeNo(limited ? 0 : -1);
  if (row.defaultValue.present()) type.putDefaultValue(variantOf(row.defaultValue));
  if (limited) {
    type.putMinValues(0, variantOf(row.min));
    type.putMaxValues(0, variantOf(row.max));
  }
}

void addEnumerators(CDDType& type, Enumerators enumerators) {
  CDDEnumeratorSet& set = *type.getEnumeratorSet();
  // Enumerators are appended in row order, each with its value, description and help.
  for (const EnumeratorRow& e : enumerators) {
    CDDEnumerator enumerator;
    enumerator.putValue(e.value);
    enumerator.putDescription(CStrPP(e.description.view()));
    enumerator.putHelp(CStrPP(e.help.view()));
    set.Add(std::move(enumerator));
  }
}

void addBitEnumerators(CDDType& type, Enumerators bits) {
  CDDBitEnumeratorSet& set = *type.getBitEnumeratorSet();
  for (const EnumeratorRow& b : bits) {
    // No bit of this device has a method: each keeps the empty definition.
    CDDBitEnumerator bit(b.value);
    bit.putDescription(CStrPP(b.description.view()));
    bit.putHelp(CStrPP(b.help.view()));
    set.Add(std::move(bit));
  }
}

void putType(CDDVariable& variable, const VariableRow& row, HostValues& host) {
  // A fresh owned CDDType of the row's type replaces whatever type info the variable had; types
  // outside the switch get only this object.
  variable.setTypeInfo(engine::makeOwned<CDDType>(enumDDVariableType(row.type)));
  CDDType& type = *variable.getTypeInfo();
  switch (row.type) {
    case kFloat:
      putArithmetic(type, row, "%G");
      break;
    case kInteger:
      putArithmetic(type, row, "%d");
      break;
    case kUnsigned:
      putArithmetic(type, row, "%u");
      break;
    case kEnumerated:
      type.putSize(row.size);
      type.putMaxEnumIndex(row.maxIndex);
      if (row.defaultValue.present()) type.putDefaultValue(variantOf(row.defaultValue));
      // With enumeratorsWhen set, the host's current value picks the enumerator set, and the
      // closing entries are appended after it; otherwise only the row's fixed enumerators are
      // added.
      addEnumerators(type, row.enumeratorsWhen != nullptr ? host.select(*row.enumeratorsWhen)
                                                          : row.enumerators);
      if (row.enumeratorsWhen != nullptr) addEnumerators(type, row.enumeratorsWhen->closing);
      break;
    case kBitEnumerated:
      type.putSize(row.size);
      type.putMaxBitEnumIndex(row.maxIndex);
      if (row.defaultValue.present()) type.putDefaultValue(variantOf(row.defaultValue));
      addBitEnumerators(type, row.enumerators);
      break;
    case kString:
      type.putSize(row.size);
      if (row.defaultValue.present()) type.putDefaultValue(variantOf(row.defaultValue));
      break;
    default:
      break;
  }
}

void putHandling(CDDVariable& variable, const VariableRow& row, HostValues& host) {
  // kNotPut leaves both handlings as they are; otherwise read is always put true.
  if (row.access == Access::kNotPut) return;
  // Any access other than kReadWrite, or kConditional whose writableWhen holds, puts write false.
  const bool writable = row.access == Access::kReadWrite ||
                        (row.access == Access::kConditional && host.holds(*row.writableWhen));
  variable.putHandling(DDHANDLING_WRITE, writable);
  variable.putHandling(DDHANDLING_READ, true);
}

void putUnit(CDDVariable& variable, const VariableRow& row) {
  if (row.unit.present()) variable.putConstantUnit(CStrPP(row.unit.view()));
}

void putEditActions(CDDVariable& variable, const VariableRow& row,
                    engine::AttributeCalculation& calc, HostValues& host) {
  // An action id of 0 means the row has no such action.
  if (row.preEdit != 0) {
    auto* actions = engine::makeOwned<CDDDefinitionList>();
    actions->Add(calc.definition(row.preEdit), -1, -1);
    variable.setPreEditActions(actions);
  }
  if (row.postEdit != 0) {
    // A conditional action still hands over its list: empty when the
    // condition fails.
    auto* actions = engine::makeOwned<CDDDefinitionList>();
    if (row.postEditWhen == nullptr || host.holds(*row.postEditWhen)) {
      actions->Add(calc.definition(row.postEdit), -1, -1);
    }
    variable.setPostEditActions(actions);
  }
}

}  // namespace

CDDObject* calculateVariable(AttributeCalculation& calc, CalculationContext* context,
                             CDDObject* object) {
  // The chain and the HostValues built on it live until return, so what the host hands back for
  // the conditions is released when the calculation ends.
  engine::CleanupChain chain;
  const auto id = static_cast<engine::ItemId>(object->getcDefinition()->getID());
  const VariableRow* row = variableRow(id);
  CDDVariable* variable = object->CastToVariable();
  if (row != nullptr && variable != nullptr) {
    HostValues host(calc, context, chain);
    putTexts(*variable, *row);
    putClass(*variable, *row);
    putType(*variable, *row, host);
    putHandling(*variable, *row, host);
    putUnit(*variable, *row);
    putEditActions(*variable, *row, calc, host);
  }
  // Put even when the id has no row or the object is not a variable, so such an object comes back
  // marked available with nothing filled in.
  object->putAttributesAvailable(true);
  return object;
}

VariableTemplateInfo variableTemplateInfo(engine::ItemId id) {
  const VariableRow* row = variableRow(id);
  // An id without a row gives type code 0 and no class flags.
  if (row == nullptr) return {0, 0};
  return {row->type, row->classMask};
}

}  // namespace items
