// The items of `dump --json` written straight into the output: the same
// bytes itemJson(...).dump(2) gives, with every object's keys in sorted
// order as nlohmann keeps them, and no tree built on the way.
#include "host/core/item_json_writer.h"

#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/value_check.h"

namespace host {

namespace {

// Hands the writer a text's stored bytes as they are; the readable form converts them from CP1252
// before showing them.
const std::string& bytes(const CStrPP& text) {
  return text.bytes();
}

void name(JsonWriter& w, const CDDDefinition& definition) {
  w.text(bytes(definition.getName()));
}

// An absent text writes neither key nor value, so the key appears only when the module gives the
// text.
void optionalText(JsonWriter& w, std::string_view key, const std::optional<CStrPP>& text) {
  if (!text) return;
  w.key(key);
  w.text(bytes(*text));
}

// For a null list the key is left out. The set overload below instead always writes its key, with
// an empty array for a null set, so changed and reread always appear for a refresh.
void names(JsonWriter& w, std::string_view key, const CDDDefinitionList* list) {
  if (list == nullptr) return;
  w.key(key);
  w.beginArray();
  for (int i = 0; i < list->Count(); ++i) name(w, list->getItem(i));
  w.endArray();
}

void names(JsonWriter& w, std::string_view key, const CDDDefinitionSet* set) {
  w.key(key);
  w.beginArray();
  for (int i = 0; set != nullptr && i < set->Count(); ++i) name(w, set->getItem(i));
  w.endArray();
}

// Writes the set flag codes in ascending order as integers, or an empty array when none is set.
void classFlags(JsonWriter& w, const CDDFlags& flags) {
  w.key("classFlags");
  w.beginArray();
  for (int code = 0; code < CDDFlags::kCodeCount; ++code) {
    if (flags.isSet(code)) w.integer(code);
  }
  w.endArray();
}

void variant(JsonWriter& w, std::string_view key, const CDDCommonVariant& value) {
  w.key(key);
  writeVariant(w, value);
}

// Keys are written by hand in alphabetical order to match the sorted tree output, so a new key
// must go in at its sorted place, not at the end.
void type(JsonWriter& w, const CDDType& t) {
  w.key("type");
  w.beginObject();
  w.key("bitEnumerators");
  w.beginArray();
  for (int i = 0; i < t.bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = t.bitEnumerators().getItem(i);
    w.beginObject();
    w.key("description");
    w.text(bytes(b.getDescription()));
    w.key("help");
    w.text(bytes(b.getHelp()));
    w.key("method");
    name(w, b.getMethod());
    w.key("value");  // 32-bit masks, read unsigned (see typeJson)
    w.unsignedInteger(static_cast<uint32_t>(b.getValue()));
    w.endObject();
  }
  w.endArray();
  w.key("code");
  w.integer(t.getType());
  // The default as the type holds it, the module's own number under
  // "moduleDefault" where they differ (see typeJson).
  const std::optional<CDDCommonVariant> held = typedDefault(t);
  // Computed here but used later: moduleDefault sorts after min, so it is written there. It
  // appears only when a held default exists and the two print differently.
  const bool heldOtherwise = held && formatValue(*held) != formatValue(*t.getDefaultValue());
  if (held) variant(w, "default", *held);
  optionalText(w, "displayFormat", t.getDisplayFormat());
  optionalText(w, "editFormat", t.getEditFormat());
  w.key("enumerators");
  w.beginArray();
  for (int i = 0; i < t.enumerators().Count(); ++i) {
    const CDDEnumerator& e = t.enumerators().getItem(i);
    w.beginObject();
    w.key("description");
    w.text(bytes(e.getDescription()));
    w.key("help");
    w.text(bytes(e.getHelp()));
    w.key("value");
    w.integer(e.getValue());
    w.endObject();
  }
  w.endArray();
  // Only limit index 0 is written, as in the readable form; max precedes min because keys are
  // sorted.
  if (const auto it = t.getMaxValues().find(0); it != t.getMaxValues().end()) {
    variant(w, "max", it->second);
  }
  if (t.getMaxBitEnumIndex()) {
    w.key("maxBitEnumIndex");
    w.unsignedInteger(static_cast<uint32_t>(*t.getMaxBitEnumIndex()));
  }
  if (t.getMaxEnumIndex()) {
    w.key("maxEnumIndex");
    w.integer(*t.getMaxEnumIndex());
  }
  if (t.getMaxRangeNo()) {
    w.key("maxRangeNo");
    w.integer(*t.getMaxRangeNo());
  }
  if (const auto it = t.getMinValues().find(0); it != t.getMinValues().end()) {
    variant(w, "min", it->second);
  }
  // Written here, between min and scalingFactor, because that is its alphabetical place.
  if (heldOtherwise) variant(w, "moduleDefault", *t.getDefaultValue());
  if (t.getScalingFactor()) {
    w.key("scalingFactor");
    w.real(*t.getScalingFactor());
  }
  if (t.getSize()) {
    w.key("size");
    w.integer(*t.getSize());
  }
  w.endObject();
}

// The mask is always written, zero included, whereas the readable form shows it only when nonzero.
// A null list drops the key.
void dataItems(JsonWriter& w, std::string_view key, const CDDDataItemList* list) {
  if (list == nullptr) return;
  w.key(key);
  w.beginArray();
  for (int i = 0; i < list->Count(); ++i) {
    const CDDDataItem& d = list->getItem(i);
    w.beginObject();
    w.key("kind");
    w.integer(d.getKind());
    w.key("mask");
    w.integer(d.getMask());
    w.key("variable");
    name(w, d.reference().getDefinition());
    w.endObject();
  }
  w.endArray();
}

// reply precedes request for sorted order, and a null request or reply list leaves out that key
// within the transaction.
void transactions(JsonWriter& w, const CDDTransactionSet* set) {
  if (set == nullptr) return;
  w.key("transactions");
  w.beginArray();
  for (int i = 0; i < set->Count(); ++i) {
    const CDDTransaction& t = set->getItem(i);
    w.beginObject();
    w.key("number");
    w.integer(t.getNumber());
    dataItems(w, "reply", t.getReply());
    dataItems(w, "request", t.getRequest());
    w.endObject();
  }
  w.endArray();
}

// description and help are written only when the item has them; readOnly is always written as a
// boolean.
void menuItems(JsonWriter& w, const CDDMenuItemList* list) {
  if (list == nullptr) return;
  w.key("items");
  w.beginArray();
  for (int i = 0; i < list->Count(); ++i) {
    const CDDMenuItem& item = list->getItem(i);
    w.beginObject();
    optionalText(w, "description", item.getDescription());
    optionalText(w, "help", item.getHelp());
    w.key("item");
    name(w, item.getDefinition());
    w.key("readOnly");
    w.boolean(item.getQualification(DDQUALIFIER_READ_ONLY));
    w.endObject();
  }
  w.endArray();
}

void members(JsonWriter& w, const CDDMemberSet* set) {
  if (set == nullptr) return;
  w.key("members");
  w.beginArray();
  for (int i = 0; i < set->Count(); ++i) {
    const CDDMember& m = set->getMember(i);
    w.beginObject();
    w.key("description");
    w.text(bytes(m.getDescription()));
    w.key("help");
    w.text(bytes(m.getHelp()));
    w.key("item");
    name(w, m.getDefinition());
    w.key("name");
    w.text(bytes(m.getName()));
    w.endObject();
  }
  w.endArray();
}

// Widens any integral optional to long long before writing; an absent value writes no key.
template <class T>
void optionalInteger(JsonWriter& w, std::string_view key, const std::optional<T>& value) {
  if (!value) return;
  w.key(key);
  w.integer(static_cast<long long>(*value));
}

}  // namespace

// Keys in nlohmann's (sorted) order; each kind writes only its own.
void writeItemJson(JsonWriter& w, const CDDObject& item, std::optional<bool> valid) {
  auto& any = const_cast<CDDObject&>(item);  // the casts are not const
  // All casts are taken once up front; each section below tests its own pointer, so only the
  // present kinds write keys.
  const CDDVariable* v = any.CastToVariable();
  const CDDCommand* c = any.CastToCommand();
  const CDDMenu* menu = any.CastToMenu();
  const CDDMethod* method = any.CastToMethod();
  const CDDCollection* collection = any.CastToCollection();
  const CDDBlock* block = any.CastToBlock();
  const CDDRefresh* refresh = any.CastToRefresh();
  const CDDDefinition& d = *item.getcDefinition();

  // Because the keys must come out sorted, the kinds' attributes are interleaved by key rather
  // than grouped by kind, e.g. access for menus and methods comes first and label sits between
  // kindCode and name.
  w.beginObject();
  if (menu) optionalInteger(w, "access", menu->getAccess());
  if (method) optionalInteger(w, "access", method->getAccess());
  w.key("attributesAvailable");
  w.boolean(item.getAttributesAvailable());
  // block is written only for a command that names one.
  if (c && c->getBlock()) {
    w.key("block");
    name(w, *c->getBlock()->getcDefinition());
  }
  if (block) {
    w.key("blockKind");
    w.integer(block->getBlockKind());
  }
  if (refresh) names(w, "changed", refresh->getChanged());
  if (v) classFlags(w, v->classInfo().getFlags());
  if (method) classFlags(w, method->classInfo().getFlags());
  // handling appears when either half is given, and the missing half is written as false.
  if (v) {
    const auto read = v->getHandling(DDHANDLING_READ);
    const auto write = v->getHandling(DDHANDLING_WRITE);
    if (read || write) {
      w.key("handling");
      w.beginObject();
      w.key("read");
      w.boolean(read.value_or(false));
      w.key("write");
      w.boolean(write.value_or(false));
      w.endObject();
    }
    optionalText(w, "help", v->getHelp());
  }
  if (menu) optionalText(w, "help", menu->getHelp());
  if (method) optionalText(w, "help", method->getHelp());
  w.key("id");
  w.integer(d.getID());
  if (c && c->getIndex()) {
    w.key("index");
    w.integer(c->getIndex()->getIndex());
  }
  // items sorts between index and kind.
  if (menu) menuItems(w, menu->getMenuItems());
  w.key("kind");
  w.text(kindName(d.getKind()));
  w.key("kindCode");
  w.integer(d.getKind());
  if (v) optionalText(w, "label", v->getLabel());
  if (menu) optionalText(w, "label", menu->getLabel());
  if (method) optionalText(w, "label", method->getLabel());
  // A collection's label and members can go together because they already sort between kindCode
  // and name.
  if (collection) {
    optionalText(w, "label", collection->getLabel());
    members(w, collection->getMemberSet());
  }
  w.key("name");
  name(w, d);
  if (block) optionalInteger(w, "number", block->getNumber());
  if (c) optionalInteger(w, "operation", c->getOperation());
  if (v) names(w, "postEditActions", v->getPostEditActions());
  if (menu) {
    names(w, "postWriteActions", menu->getPostWriteActions());
    names(w, "preReadActions", menu->getPreReadActions());
    names(w, "preWriteActions", menu->getPreWriteActions());
  }
  if (v) names(w, "preEditActions", v->getPreEditActions());
  if (refresh) names(w, "reread", refresh->getReread());
  if (c) transactions(w, c->getTransactionSet());
  // type is written only for a variable that has type information.
  if (v && v->getTypeInfo()) type(w, *v->getTypeInfo());
  if (block) optionalInteger(w, "type", block->getType());
  if (v) optionalText(w, "unit", v->getConstantUnit());
  // valid comes from the caller, not the item, and is left out when not given; validity is the
  // method's own flag and follows it in sorted order.
  if (valid) {
    w.key("valid");
    w.boolean(*valid);
  }
  if (method && method->getValidity()) {
    w.key("validity");
    w.boolean(*method->getValidity());
  }
  w.endObject();
}

}  // namespace host
