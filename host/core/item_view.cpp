/*
 * Builds the JSON objects a user interface draws for one parameter, for the host's bus address,
 * for a menu tree and for the set bits of a bit-enumerated value. parameterView has the session
 * calculate the variable, then adds its label, the type facts from putType, the effective access,
 * the validity conditions and the data set's value through valueJson. When a device reading is
 * given, it also adds the device's value or read error beside them. menuView takes the plain tree
 * JSON from menuTreeJson and walks it in step with the MenuNode tree through decorate, adding
 * labels, presentation, help and validity.
 */
#include "host/core/item_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/core/display_label.h"
#include "host/core/effective_access.h"
#include "host/core/human_output.h"
#include "host/core/item_label.h"
#include "host/core/json_output.h"
#include "host/core/text.h"
#include "host/core/value_check.h"
#include "host/core/value_overlay.h"
#include "host/core/variable_text.h"

namespace host {

namespace {

using json = nlohmann::json;

// A name prefix and the presentation word it selects; both point at literals in the table below,
// so comparing them needs no copies.
struct PresentationRule {
  std::string_view prefix;
  const char* presentation;
};

// Name prefix -> presentation, first match wins.
constexpr std::array<PresentationRule, 13> kPresentations = {{
    {"Table_", "tabs"},
    {"Tab_s_", "tab"},
    {"Tab_m_", "tab"},
    {"Page_", "page"},
    {"Group_", "group"},
    {"BarVal_", "bar"},
    {"OnlineWindow_", "window"},
    {"OnlineDialog_", "dialog"},
    {"OfflineDialog_", "dialog"},
    {"download_variables", "list"},
    {"upload_variables", "list"},
    {"DTM_", "tabs"},
    {"Menu_", "menu"},
}};

// Maps the module's type code to the editor's word. Float and double both become "real", an index
// counts as "unsigned", and any code not listed falls through to "other".
const char* typeWord(int code) {
  switch (code) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return "real";
    case DDTYPE_INTEGER:
      return "integer";
    case DDTYPE_UNSIGNED:
    case DDTYPE_INDEX:
      return "unsigned";
    case DDTYPE_ENUMERATED:
      return "enumeration";
    case DDTYPE_BIT_ENUMERATED:
      return "bits";
    case DDTYPE_ASCII:
      return "text";
    default:
      return "other";
  }
}

// The value as an editor takes it back: numbers plainly, texts as UTF-8.
std::string editText(const CDDCommonVariant& value) {
  // String values come from the module in Windows-1252 and are converted so the editor receives
  // UTF-8; all other types use formatValue's text.
  if (value.getType() == CDDCommonVariant::String) return cp1252ToUtf8(value.getString().bytes());
  return formatValue(value);
}

// Three forms of one value: variantJson keeps the type for writing back, "text" is what an editor
// starts from, and "shownValue" is the display form in `language`. parameterView uses this for
// both the data set's value and the device's value.
json valueJson(const CDDVariable& variable, const CDDCommonVariant& value,
               const std::string& language) {
  json out = {{"value", variantJson(value)},
              {"text", editText(value)},
              {"shownValue", shownValue(variable, value, language)}};
  // A value the device reported (or a file held) that a person could not
  // enter: kept, and marked with the reason.
  if (const auto why = notAllowedReason(variable.getTypeInfo(), value)) out["not_allowed"] = *why;
  return out;
}

// accessKey is omitted when empty, so a label without an accelerator carries only "label".
void putLabel(json& out, const DisplayLabel& shown) {
  out["label"] = shown.text;
  if (!shown.accessKey.empty()) out["accessKey"] = shown.accessKey;
}

// The editor's facts of the variable's type: limits, choices, bits.
void putType(json& out, const CDDType& type, const std::string& language) {
  out["type"] = typeWord(type.getType());
  if (type.getSize()) out["size"] = *type.getSize();
  // Only range 0 of the min and max maps is given, so a type with several ranges shows its first
  // limits here.
  if (type.getMinValues().count(0)) out["min"] = variantJson(type.getMinValues().at(0));
  if (type.getMaxValues().count(0)) out["max"] = variantJson(type.getMaxValues().at(0));
  // Enumerator texts and helps are shown in `language`. Each list is put only when non-empty, so a
  // plain number carries no "enumerators" or "bits" key.
  json choices = json::array();
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    choices.push_back({{"value", e.getValue()},
                       {"text", displayText(e.getDescription().bytes(), language)},
                       {"help", displayText(e.getHelp().bytes(), language)}});
  }
  if (!choices.empty()) out["enumerators"] = choices;
  json bits = json::array();
  for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
    // Bit masks go out as uint32_t so that bit 31 is the positive 2147483648 whether long has 32
    // or 64 bits.
    bits.push_back({{"value", static_cast<uint32_t>(b.getValue())},
                    {"text", displayText(b.getDescription().bytes(), language)},
                    {"help", displayText(b.getHelp().bytes(), language)}});
  }
  if (!bits.empty()) out["bits"] = bits;
}

// True for an empty text or one made only of spaces; a tab counts as not blank.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Recursive. `out` must be the JSON menuTreeJson built for `node`, with out["items"][i] belonging
// to node.children[i], so that both trees are walked in step.
void decorate(Session& session, json& out, const MenuNode& node) {
  // The text title() shows, with its access key.
  const bool described = node.description && !isBlank(*node.description);
  // A description made only of spaces falls back to the node's label. If the text is still blank
  // after withoutAccelerator, title() is used with no access key.
  DisplayLabel shown = withoutAccelerator(described ? *node.description : node.label);
  if (isBlank(shown.text)) shown = {node.title(), ""};
  putLabel(out, shown);
  std::string name;
  // node.name is UTF-8. If it holds a character Windows-1252 lacks, the conversion throws and
  // `name` stays empty; menuPresentation then matches no prefix and gives "menu".
  try {
    name = utf8ToCp1252(node.name);
  } catch (const std::invalid_argument&) {
  }
  const ItemEntry* entry = session.find(name);
  if (node.kindCode == DDKIND_MENU) out["presentation"] = menuPresentation(name);
  // The page's tooltip; variables carry theirs in their parameter view.
  if (!isBlank(node.help)) out["help"] = node.help;
  // Only non-variables get validity here; variables carry theirs as "valid" in parameterView.
  if (entry != nullptr && entry->kindCode != DDKIND_VARIABLE && session.hasValidity(*entry))
    out["valid"] = session.validity(*entry);
  // Leaf nodes have no "items" key, which ends the recursion.
  if (!out.contains("items")) return;
  for (size_t i = 0; i < node.children.size(); ++i)
    decorate(session, out["items"][i], node.children[i]);
}

}  // namespace

// The first matching prefix wins: "Group_Limits" gives "group" and "Settings" gives "menu". substr
// clips to the name's length, so a name shorter than a prefix simply compares unequal.
std::string menuPresentation(const std::string& menuName) {
  for (const PresentationRule& rule : kPresentations) {
    if (std::string_view(menuName).substr(0, rule.prefix.size()) == rule.prefix)
      return rule.presentation;
  }
  return "menu";
}

json parameterView(const ViewSources& sources, const ItemEntry& entry) {
  const std::string& language = sources.language;
  Session& session = sources.session;
  // The data set's value; online everything the module calculates below
  // holds for the device's values just read.
  const std::optional<CDDCommonVariant> value = session.values().get(entry.name);
  // `value` was read before this overlay is made, so it stays the data set's value. The overlay
  // stays alive until return, under the calculation, access and condition steps that follow.
  std::optional<ValueOverlay> atDevice;
  if (sources.device) atDevice.emplace(session.values(), sources.device->values);
  std::unique_ptr<CDDObject> object = session.calculate(entry);
  // `entry` must name a variable, because the cast result is dereferenced here.
  const CDDVariable& v = *object->CastToVariable();
  // The UTF-8 form serves both as the output name and as the key into changedOffline, which holds
  // UTF-8 names.
  const std::string name = cp1252ToUtf8(entry.name);
  json out = {{"name", name}};
  // With no label from the module, displayLabel gets empty bytes together with the item's own
  // name.
  putLabel(out, displayLabel(v.getLabel() ? v.getLabel()->bytes() : "", language, entry.name));
  if (v.getHelp() && !v.getHelp()->bytes().empty())
    out["help"] = displayText(v.getHelp()->bytes(), language);
  if (v.getConstantUnit() && !v.getConstantUnit()->bytes().empty())
    out["unit"] = cp1252ToUtf8(v.getConstantUnit()->bytes());
  if (const CDDType* type = v.getTypeInfo()) putType(out, *type, language);
  const EffectiveAccess access = effectiveAccess(session, entry, false, language);
  out["valid"] = access.valid;
  out["writable"] = access.writable;
  // The reason and its dependencies are put only when the variable is locked.
  if (!access.writable) {
    out["reason"] = access.reason;
    out["shownReason"] = access.shownReason;
    // What decides the lock, so that a page can point to where it opens.
    json decidedBy = json::array();
    for (const std::string& name : access.dependsOn) decidedBy.push_back(cp1252ToUtf8(name));
    out["dependsOn"] = decidedBy;
  }
  json conditions = json::array();
  for (const ValidityCondition& c : validWhen(session, entry, access, language))
    conditions.push_back(
        {{"name", cp1252ToUtf8(c.name)}, {"label", c.label}, {"values", c.values}});
  if (!conditions.empty()) out["validWhen"] = conditions;
  out["allowed"] = allowedValues(v, language);
  // update merges value, text, shownValue and any not_allowed key at the top level. When the data
  // set holds no value, none of these keys appears.
  if (value) out.update(valueJson(v, *value, language));
  out["changedOffline"] = sources.changedOffline && sources.changedOffline->count(name) != 0;
  // A name that was neither read nor failed gets no device keys at all. differsFromDevice is true
  // when the data set has no value or sameDeviceValue finds the two values unequal.
  if (sources.device) {
    const auto read = sources.device->values.find(entry.name);
    if (read != sources.device->values.end()) {
      out["device"] = valueJson(v, read->second, language);
      out["differsFromDevice"] = !value || !sameDeviceValue(*value, read->second);
    } else if (const auto error = sources.device->errors.find(entry.name);
               error != sources.device->errors.end()) {
      out["deviceError"] = error->second;
      out["shownDeviceError"] = shownWithLabels(session, language, error->second);
    }
  }
  return out;
}

// The label comes from the communication menu's node named kBusAddressName; without that node, the
// number itself is the label. With busAddress 5, text and shownValue are both "5" and allowed is
// "0.." followed by kHighestBusAddress.
json busAddressView(Session& session, const HostSettings& settings, const std::string& language) {
  const MenuNode menu = communicationMenu(session, settings, language);
  const auto node = std::find_if(menu.children.begin(), menu.children.end(),
                                 [](const MenuNode& n) { return n.name == kBusAddressName; });
  const std::string text = std::to_string(settings.busAddress);
  return {{"name", kBusAddressName},
          {"label", node != menu.children.end() ? node->title() : text},
          {"type", "unsigned"},
          {"min", variantJson(CDDCommonVariant(0))},
          {"max", variantJson(CDDCommonVariant(kHighestBusAddress))},
          {"valid", true},
          {"writable", true},
          {"allowed", "0.." + std::to_string(kHighestBusAddress)},
          {"value", variantJson(CDDCommonVariant(settings.busAddress))},
          {"text", text},
          {"shownValue", text},
          {"changedOffline", false}};
}

json menuView(Session& session, const MenuNode& tree) {
  json out = menuTreeJson(tree);
  decorate(session, out, tree);
  return out;
}

// Lists each bit enumerator, in the type's order, whose mask is fully contained in the value;
// masks of 0 are skipped because they would match any value. For a value of 6 with masks 2, 4 and
// 6, all three are listed; for a value of 2, only mask 2 is. An object that is not a variable
// gives an empty array.
json setBitsView(Session& session, const ItemEntry& variable, const CDDCommonVariant& value,
                 const std::string& language) {
  std::unique_ptr<CDDObject> object = session.calculate(variable);
  json bits = json::array();
  const CDDType* type =
      object->CastToVariable() ? object->CastToVariable()->getTypeInfo() : nullptr;
  const long set = value.getLong();
  for (int i = 0; type && i < type->bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
    if (b.getValue() != 0 && (set & b.getValue()) == b.getValue()) {
      bits.push_back({{"bit", static_cast<uint32_t>(b.getValue())},
                      {"text", displayText(b.getDescription().bytes(), language)},
                      {"help", displayText(b.getHelp().bytes(), language)}});
    }
  }
  return bits;
}

}  // namespace host
