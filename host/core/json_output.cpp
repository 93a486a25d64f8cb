/*
 * Turns calculated module items and values into nlohmann JSON for --json and --trace, converting
 * Windows-1252 texts to UTF-8 through utf8. itemJson builds the common head of id, name and kind,
 * then tries each Cast in turn; every cast that succeeds lets its kind's helper add fields to the
 * same object. Optional attributes are left out when the module gives none, while a type always
 * carries its enumerator and bit enumerator arrays. dumpJson streams each item through
 * writeItemJson into a JsonWriter over one reserved string, so no tree of the whole dump is built.
 * It then adds the module info and a final new line.
 */
#include "host/core/json_output.h"

#include <cmath>

#include "host/core/item_json_writer.h"
#include "host/core/json_writer.h"
#include "host/core/module_info.h"
#include "host/core/session.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

using nlohmann::json;

std::string utf8(const CStrPP& text) {
  return cp1252ToUtf8(text.bytes());
}
std::string nameOf(const CDDDefinition& definition) {
  return utf8(definition.getName());
}

// An absent optional leaves the key out; a present but empty text gives "".
void putText(json& out, const char* key, const std::optional<CStrPP>& text) {
  if (text) out[key] = utf8(*text);
}

// A null list leaves the key out; an empty list gives [].
void putList(json& out, const char* key, const CDDDefinitionList* list) {
  if (list == nullptr) return;
  json names = json::array();
  for (int i = 0; i < list->Count(); ++i) names.push_back(nameOf(list->getItem(i)));
  out[key] = names;
}

json typeJson(const CDDType& type) {
  // The raw numeric type code, unlike typeWord in the item view.
  json out = {{"code", static_cast<int>(type.getType())}};
  if (type.getSize()) out["size"] = *type.getSize();
  if (type.getScalingFactor()) out["scalingFactor"] = *type.getScalingFactor();
  putText(out, "displayFormat", type.getDisplayFormat());
  putText(out, "editFormat", type.getEditFormat());
  if (type.getMaxRangeNo()) out["maxRangeNo"] = *type.getMaxRangeNo();
  if (type.getMinValues().count(0)) out["min"] = variantJson(type.getMinValues().at(0));
  if (type.getMaxValues().count(0)) out["max"] = variantJson(type.getMaxValues().at(0));
  // "default" is the module's default as typedDefault converts it. moduleDefault is added only
  // when the JSON forms differ, for example {"int": 1} against {"double": 1.0}.
  if (type.getDefaultValue()) {
    out["default"] = variantJson(*typedDefault(type));
    if (out["default"] != variantJson(*type.getDefaultValue())) {
      out["moduleDefault"] = variantJson(*type.getDefaultValue());
    }
  }
  if (type.getMaxEnumIndex()) out["maxEnumIndex"] = *type.getMaxEnumIndex();
  // Bits are 32-bit masks; read unsigned, bit 31 is the same where long has
  // 32 bits (Windows) and where it has 64.
  if (type.getMaxBitEnumIndex()) {
    out["maxBitEnumIndex"] = static_cast<uint32_t>(*type.getMaxBitEnumIndex());
  }
  json enumerators = json::array();
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    enumerators.push_back({{"value", e.getValue()},
                           {"description", utf8(e.getDescription())},
                           {"help", utf8(e.getHelp())}});
  }
  // Always put, even when empty, as is "bitEnumerators".
  out["enumerators"] = enumerators;
  json bits = json::array();
  for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
    bits.push_back({{"value", static_cast<uint32_t>(b.getValue())},
                    {"description", utf8(b.getDescription())},
                    {"help", utf8(b.getHelp())},
                    {"method", nameOf(b.getMethod())}});
  }
  out["bitEnumerators"] = bits;
  return out;
}

void variableJson(json& out, const CDDVariable& v) {
  putText(out, "label", v.getLabel());
  putText(out, "help", v.getHelp());
  out["classFlags"] = classFlagsJson(v.classInfo().getFlags());
  const auto read = v.getHandling(DDHANDLING_READ);
  const auto write = v.getHandling(DDHANDLING_WRITE);
  // "handling" appears only when read or write handling is given at all; the one not given reads
  // false.
  if (read || write)
    out["handling"] = {{"read", read.value_or(false)}, {"write", write.value_or(false)}};
  putText(out, "unit", v.getConstantUnit());
  putList(out, "preEditActions", v.getPreEditActions());
  putList(out, "postEditActions", v.getPostEditActions());
  if (v.getTypeInfo()) out["type"] = typeJson(*v.getTypeInfo());
}

// A null list gives [] here rather than omitting the key, so "request" and "reply" are arrays
// whenever the transaction has them.
json dataItemsJson(const CDDDataItemList* list) {
  json items = json::array();
  if (list == nullptr) return items;
  for (int i = 0; i < list->Count(); ++i) {
    const CDDDataItem& d = list->getItem(i);
    items.push_back({{"kind", static_cast<int>(d.getKind())},
                     {"variable", nameOf(d.reference().getDefinition())},
                     {"mask", d.getMask()}});
  }
  return items;
}

void commandJson(json& out, const CDDCommand& c) {
  // The block is named by the name of the definition it refers to.
  if (c.getBlock()) out["block"] = nameOf(*c.getBlock()->getcDefinition());
  if (c.getIndex()) out["index"] = c.getIndex()->getIndex();
  if (c.getOperation()) out["operation"] = static_cast<int>(*c.getOperation());
  if (const CDDTransactionSet* set = c.getTransactionSet()) {
    json transactions = json::array();
    for (int i = 0; i < set->Count(); ++i) {
      const CDDTransaction& t = set->getItem(i);
      json tj = {{"number", t.getNumber()}};
      if (t.getRequest()) tj["request"] = dataItemsJson(t.getRequest());
      if (t.getReply()) tj["reply"] = dataItemsJson(t.getReply());
      transactions.push_back(tj);
    }
    out["transactions"] = transactions;
  }
}

void menuJson(json& out, const CDDMenu& m) {
  if (m.getAccess()) out["access"] = static_cast<int>(*m.getAccess());
  putText(out, "label", m.getLabel());
  putText(out, "help", m.getHelp());
  putList(out, "preReadActions", m.getPreReadActions());
  putList(out, "preWriteActions", m.getPreWriteActions());
  putList(out, "postWriteActions", m.getPostWriteActions());
  if (const CDDMenuItemList* list = m.getMenuItems()) {
    json items = json::array();
    for (int i = 0; i < list->Count(); ++i) {
      const CDDMenuItem& item = list->getItem(i);
      // readOnly is always written, so false is explicit for items without the qualifier.
      json ij = {{"item", nameOf(item.getDefinition())},
                 {"readOnly", item.getQualification(DDQUALIFIER_READ_ONLY)}};
      putText(ij, "description", item.getDescription());
      putText(ij, "help", item.getHelp());
      items.push_back(ij);
    }
    out["items"] = items;
  }
}

void methodJson(json& out, const CDDMethod& m) {
  out["classFlags"] = classFlagsJson(m.classInfo().getFlags());
  if (m.getAccess()) out["access"] = static_cast<int>(*m.getAccess());
  putText(out, "label", m.getLabel());
  putText(out, "help", m.getHelp());
  if (m.getValidity()) out["validity"] = *m.getValidity();
}

void collectionJson(json& out, const CDDCollection& c) {
  putText(out, "label", c.getLabel());
  if (const CDDMemberSet* set = c.getMemberSet()) {
    json members = json::array();
    for (int i = 0; i < set->Count(); ++i) {
      const CDDMember& m = set->getMember(i);
      members.push_back({{"name", utf8(m.getName())},
                         {"item", nameOf(m.getDefinition())},
                         {"description", utf8(m.getDescription())},
                         {"help", utf8(m.getHelp())}});
    }
    out["members"] = members;
  }
}

// A null set gives [], so "changed" and "reread" are always arrays on a refresh item.
json definitionNames(const CDDDefinitionSet* set) {
  json names = json::array();
  if (set == nullptr) return names;
  for (int i = 0; i < set->Count(); ++i) names.push_back(nameOf(set->getItem(i)));
  return names;
}

}  // namespace

// Used by variantJson because JSON numbers cannot hold NaN or infinities.
const char* nonFiniteName(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}

// Each value becomes a one-key object named after its variant type, so the type survives a round
// trip. Any other type, such as an empty value, becomes JSON null.
json variantJson(const CDDCommonVariant& value) {
  switch (value.getType()) {
    case CDDCommonVariant::Bool:
      return {{"bool", value.getBool()}};
    case CDDCommonVariant::Int:
      return {{"int", value.getInt()}};
    case CDDCommonVariant::Long:
      return {{"long", value.getLong()}};
    case CDDCommonVariant::Double:
      if (const char* name = nonFiniteName(value.getDouble())) return {{"double", name}};
      return {{"double", value.getDouble()}};
    case CDDCommonVariant::String:
      return {{"string", utf8(value.getString())}};
    default:
      return nullptr;
  }
}

// Tests every code from 0 to kCodeCount - 1, so the array is ascending with one entry per set
// flag.
json classFlagsJson(const CDDFlags& flags) {
  json codes = json::array();
  for (int code = 0; code < CDDFlags::kCodeCount; ++code) {
    if (flags.isSet(code)) codes.push_back(code);
  }
  return codes;
}

std::string kindName(int kindCode) {
  switch (kindCode) {
    case DDKIND_VARIABLE:
      return "variable";
    case DDKIND_COMMAND:
      return "command";
    case DDKIND_MENU:
      return "menu";
    case DDKIND_EDIT_DISPLAY:
      return "edit-display";
    case DDKIND_METHOD:
      return "method";
    case DDKIND_REFRESH:
      return "refresh";
    case DDKIND_UNIT:
      return "unit";
    case DDKIND_WRITE_AS_ONE:
      return "write-as-one";
    case DDKIND_ARRAY:
      return "array";
    case DDKIND_COLLECTION:
      return "collection";
    case DDKIND_ITEM_ARRAY:
      return "item-array";
    case DDKIND_CONNECTION:
      return "connection";
    case DDKIND_BLOCK:
      return "block";
    case DDKIND_RECORD:
      return "record";
    case DDKIND_VARIABLE_LIST:
      return "variable-list";
    case DDKIND_RESPONSE_CODES:
      return "response-codes";
    case DDKIND_CHART:
      return "chart";
    case DDKIND_GRAPH:
      return "graph";
    default:
      return "unknown";
  }
}

// The head fields are common to every kind, and "valid" appears only when the caller passes it.
// The kind-specific fields follow from whichever casts succeed.
json itemJson(const CDDObject& item, std::optional<bool> valid) {
  const CDDDefinition& d = *item.getcDefinition();
  json out = {{"id", d.getID()},
              {"name", nameOf(d)},
              {"kind", kindName(d.getKind())},
              {"kindCode", static_cast<int>(d.getKind())},
              {"attributesAvailable", item.getAttributesAvailable()}};
  if (valid) out["valid"] = *valid;
  // The Cast methods are called on a non-const object. The helpers they feed take const references
  // and only read.
  auto& any = const_cast<CDDObject&>(item);
  if (auto* v = any.CastToVariable()) variableJson(out, *v);
  if (auto* c = any.CastToCommand()) commandJson(out, *c);
  if (auto* m = any.CastToMenu()) menuJson(out, *m);
  if (auto* m = any.CastToMethod()) methodJson(out, *m);
  if (auto* c = any.CastToCollection()) collectionJson(out, *c);
  if (auto* b = any.CastToBlock()) {
    if (b->getType()) out["type"] = static_cast<int>(*b->getType());
    if (b->getNumber()) out["number"] = *b->getNumber();
    out["blockKind"] = static_cast<int>(b->getBlockKind());
  }
  if (auto* r = any.CastToRefresh()) {
    out["changed"] = definitionNames(r->getChanged());
    out["reread"] = definitionNames(r->getReread());
  }
  return out;
}

std::string dumpJson(Session& session) {
  std::string text;
  text.reserve(size_t{1} << 19);  // the device's dump is some 420 KB: no regrowth
  {
    JsonWriter writer(text);
    writer.beginObject();
    writer.key("items");
    writer.beginArray();
    for (const ItemEntry* entry : session.itemsById()) {
      // Read only: a variable the session calculated at these values already
      // is lent, not calculated again.
      std::shared_ptr<CDDObject> holder;
      // `holder` keeps a freshly calculated object alive while `object` refers to it. It must stay
      // in scope through writeItemJson.
      const CDDObject& object = session.calculatedForReading(*entry, holder);
      std::optional<bool> valid;
      if (session.hasValidity(*entry)) valid = session.validity(*entry);
      writeItemJson(writer, object, valid);
    }
    writer.endArray();
    writer.key("module");
    // The module info goes in as already formatted text indented by two, matching the item output.
    writer.formatted(moduleInfoJson(session.module()).dump(2));
    writer.endObject();
  }
  text += '\n';
  return text;
}

// Builds the whole text first, then writes it with a single write call.
void writeDumpJson(Session& session, std::ostream& out) {
  const std::string text = dumpJson(session);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace host
