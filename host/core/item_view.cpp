#include "host/core/item_view.h"

#include <array>
#include <string_view>

#include "host/core/display_label.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {

namespace {

using json = nlohmann::json;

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

bool bitSet(long bit, long value) {
  return bit == 0 ? value == 0 : (value & bit) == bit;
}

// The value as the editor takes it back: numbers plainly, texts as UTF-8.
std::string editText(const CDDCommonVariant& value) {
  if (value.getType() == CDDCommonVariant::String) return cp1252ToUtf8(value.getString().bytes());
  return formatValue(value);
}

std::string shownValue(const CDDVariable& variable, const CDDCommonVariant& value,
                       const std::string& language) {
  if (const CDDType* type = variable.getTypeInfo()) {
    for (int i = 0; i < type->enumerators().Count(); ++i) {
      const CDDEnumerator& e = type->enumerators().getItem(i);
      if (e.getValue() == value.getLong()) return displayText(e.getDescription().bytes(), language);
    }
    if (type->getType() == DDTYPE_BIT_ENUMERATED) {
      std::string bits;
      for (int i = 0; i < type->bitEnumerators().Count(); ++i) {
        const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
        if (bitSet(b.getValue(), value.getLong()))
          bits += (bits.empty() ? "" : ", ") + displayText(b.getDescription().bytes(), language);
      }
      return bits.empty() ? formatValue(value) : bits;
    }
  }
  std::string shown = editText(value);
  if (variable.getConstantUnit() && !variable.getConstantUnit()->bytes().empty())
    shown += " " + cp1252ToUtf8(variable.getConstantUnit()->bytes());
  return shown;
}

json valueJson(const CDDVariable& variable, const CDDCommonVariant& value,
               const std::string& language) {
  return {{"value", variantJson(value)},
          {"text", editText(value)},
          {"shownValue", shownValue(variable, value, language)}};
}

void putLabel(json& out, const std::optional<CStrPP>& label, const std::string& language,
              const std::string& name) {
  const DisplayLabel shown = displayLabel(label ? label->bytes() : "", language, name);
  out["label"] = shown.text;
  if (!shown.accessKey.empty()) out["accessKey"] = shown.accessKey;
}

class MenuWalker {
 public:
  explicit MenuWalker(const ViewSources& sources) : sources_(sources) {}

  json menu(const ItemEntry& entry) {
    json node = {{"name", cp1252ToUtf8(entry.name)}, {"kind", "menu"}};
    std::unique_ptr<CDDObject> object = sources_.session.calculate(entry);
    const CDDMenu& menu = *object->CastToMenu();
    putLabel(node, menu.getLabel(), sources_.language, entry.name);
    if (menu.getHelp() && !menu.getHelp()->bytes().empty())
      node["help"] = displayText(menu.getHelp()->bytes(), sources_.language);
    node["access"] =
        menu.getAccess().value_or(DDACCESS_OFFLINE) == DDACCESS_ONLINE ? "online" : "offline";
    node["presentation"] = menuPresentation(entry.name);
    node["valid"] = sources_.session.validity(entry);
    if (!open_.insert(entry.name).second) {
      node["repeatsAncestor"] = true;
      return node;
    }
    json items = json::array();
    const CDDMenuItemList* list = menu.getMenuItems();
    for (int i = 0; list && i < list->Count(); ++i) items.push_back(child(list->getItem(i)));
    node["items"] = items;
    open_.erase(entry.name);
    return node;
  }

 private:
  json child(const CDDMenuItem& item) {
    const std::string name = item.getDefinition().getName().bytes();
    const ItemEntry* entry = sources_.session.find(name);
    json node;
    if (entry == nullptr) {
      node = {{"name", cp1252ToUtf8(name)}, {"kind", "unknown"}, {"label", readableName(name)}};
    } else if (entry->kindCode == DDKIND_MENU) {
      node = menu(*entry);
    } else {
      node = {{"name", cp1252ToUtf8(name)}, {"kind", kindName(entry->kindCode)}};
      std::unique_ptr<CDDObject> object = sources_.session.calculate(*entry);
      if (const CDDVariable* v = object->CastToVariable())
        putLabel(node, v->getLabel(), sources_.language, name);
      if (const CDDMethod* m = object->CastToMethod())
        putLabel(node, m->getLabel(), sources_.language, name);
      if (sources_.session.hasValidity(*entry)) node["valid"] = sources_.session.validity(*entry);
    }
    if (item.getDescription() && !item.getDescription()->bytes().empty()) {
      const DisplayLabel shown =
          withoutAccelerator(displayText(item.getDescription()->bytes(), sources_.language));
      if (shown.text.find_first_not_of(' ') != std::string::npos) node["label"] = shown.text;
    }
    if (item.getHelp() && !item.getHelp()->bytes().empty())
      node["help"] = displayText(item.getHelp()->bytes(), sources_.language);
    node["readOnly"] = item.getQualification(DDQUALIFIER_READ_ONLY);
    return node;
  }

  const ViewSources& sources_;
  std::set<std::string> open_;
};

}  // namespace

std::string menuPresentation(const std::string& menuName) {
  for (const PresentationRule& rule : kPresentations) {
    if (std::string_view(menuName).substr(0, rule.prefix.size()) == rule.prefix)
      return rule.presentation;
  }
  return "menu";
}

json parameterView(const ViewSources& sources, const ItemEntry& entry) {
  const std::string& language = sources.language;
  std::unique_ptr<CDDObject> object = sources.session.calculate(entry);
  const CDDVariable& v = *object->CastToVariable();
  json out = {{"name", cp1252ToUtf8(entry.name)}};
  putLabel(out, v.getLabel(), language, entry.name);
  if (v.getHelp() && !v.getHelp()->bytes().empty())
    out["help"] = displayText(v.getHelp()->bytes(), language);
  if (v.getConstantUnit() && !v.getConstantUnit()->bytes().empty())
    out["unit"] = cp1252ToUtf8(v.getConstantUnit()->bytes());
  if (const CDDType* type = v.getTypeInfo()) {
    out["type"] = typeWord(type->getType());
    if (type->getSize()) out["size"] = *type->getSize();
    if (type->getMinValues().count(0)) out["min"] = variantJson(type->getMinValues().at(0));
    if (type->getMaxValues().count(0)) out["max"] = variantJson(type->getMaxValues().at(0));
    json choices = json::array();
    for (int i = 0; i < type->enumerators().Count(); ++i) {
      const CDDEnumerator& e = type->enumerators().getItem(i);
      choices.push_back({{"value", e.getValue()},
                         {"text", displayText(e.getDescription().bytes(), language)},
                         {"help", displayText(e.getHelp().bytes(), language)}});
    }
    if (!choices.empty()) out["enumerators"] = choices;
    json bits = json::array();
    for (int i = 0; i < type->bitEnumerators().Count(); ++i) {
      const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
      bits.push_back({{"value", static_cast<uint32_t>(b.getValue())},
                      {"text", displayText(b.getDescription().bytes(), language)},
                      {"help", displayText(b.getHelp().bytes(), language)}});
    }
    if (!bits.empty()) out["bits"] = bits;
  }
  out["valid"] = sources.session.validity(entry);
  const bool writable = v.getHandling(DDHANDLING_WRITE).value_or(true);
  out["writable"] = writable;
  if (!writable) out["reason"] = "read-only: the module allows no write now";
  const std::optional<CDDCommonVariant> value = sources.session.values().get(entry.name);
  if (value) out.update(valueJson(v, *value, language));
  const bool changed = sources.changedOffline && sources.changedOffline->count(entry.name) != 0;
  out["changedOffline"] = changed;
  if (sources.device) {
    if (const auto inDevice = sources.device->get(entry.name)) {
      out["device"] = valueJson(v, *inDevice, language);
      out["differsFromDevice"] = !value || *value != *inDevice;
    }
  }
  return out;
}

json menuView(const ViewSources& sources, const ItemEntry& menu) {
  return MenuWalker(sources).menu(menu);
}

json setBitsView(const ViewSources& sources, const ItemEntry& variable,
                 const CDDCommonVariant& value) {
  std::unique_ptr<CDDObject> object = sources.session.calculate(variable);
  json bits = json::array();
  const CDDType* type =
      object->CastToVariable() ? object->CastToVariable()->getTypeInfo() : nullptr;
  for (int i = 0; type && i < type->bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
    if (b.getValue() != 0 && bitSet(b.getValue(), value.getLong())) {
      bits.push_back({{"bit", static_cast<uint32_t>(b.getValue())},
                      {"text", displayText(b.getDescription().bytes(), sources.language)},
                      {"help", displayText(b.getHelp().bytes(), sources.language)}});
    }
  }
  return bits;
}

}  // namespace host
