#include "host/core/item_label.h"

#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

#include "host/core/display_label.h"
#include "host/core/host_words.h"
#include "host/core/text.h"
#include "host/core/variable_text.h"

namespace host {

namespace {

const std::optional<CStrPP>* labelOf(CDDObject& object) {
  if (CDDVariable* v = object.CastToVariable()) return &v->getLabel();
  if (CDDMenu* m = object.CastToMenu()) return &m->getLabel();
  if (CDDMethod* m = object.CastToMethod()) return &m->getLabel();
  return nullptr;
}

// A readable name without the words that are themselves names of items
// ("Set status limit func1 DI" -> "Set status limit DI"): a person never
// reads an identifier.
std::string withoutItemNames(Session& session, const std::string& readable) {
  std::string kept;
  size_t begin = 0;
  while (begin < readable.size()) {
    size_t end = readable.find(' ', begin);
    if (end == std::string::npos) end = readable.size();
    const std::string word = readable.substr(begin, end - begin);
    std::string lowered = word;
    if (!lowered.empty())
      lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
    if (!word.empty() && session.find(word) == nullptr && session.find(lowered) == nullptr) {
      kept += (kept.empty() ? "" : " ") + word;
    }
    begin = end + 1;
  }
  if (kept.empty()) return readable;
  kept[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kept[0])));
  return kept;
}

// Variables the module gives no label, named by what they hold: a made-up
// English name is no name for a person reading another language.
struct StandIn {
  const char* name;
  const char* phrase;     // host_words.h; {0} the label of `standsFor`
  const char* standsFor;  // or none
};
constexpr StandIn kStandIns[] = {
    // The write-locking methods keep the last code the device took here.
    {"var_locking_local", "{0} (last accepted code)", "phys_write_locking"},
    {"phys_updown_features_supported", "Upload/download features supported", nullptr},
};

// The module's copy of one of its variables ("__TSR__phys_software_rev",
// read with the device's identity) is that variable to a person.
constexpr std::string_view kCopyPrefix = "__TSR__";

std::optional<std::string> standInLabel(Session& session, const std::string& name,
                                        const std::string& language) {
  for (const StandIn& standIn : kStandIns) {
    if (name != standIn.name) continue;
    if (standIn.standsFor == nullptr) return hostWord(language, standIn.phrase);
    if (session.find(standIn.standsFor) != nullptr)
      return hostWord(language, standIn.phrase, {itemLabel(session, standIn.standsFor, language)});
  }
  if (name.rfind(kCopyPrefix, 0) == 0) {
    const std::string original = name.substr(kCopyPrefix.size());
    if (session.find(original) != nullptr) return itemLabel(session, original, language);
  }
  return std::nullopt;
}

}  // namespace

std::string itemLabel(Session& session, const std::string& name, const std::string& language) {
  const ItemEntry* entry = session.find(name);
  if (entry == nullptr) return readableName(name);
  // Looking a label up is the host's own business, not a call to log.
  Trace::Suspend quiet(session.trace());
  const std::unique_ptr<CDDObject> object = session.calculate(*entry);
  const std::optional<CStrPP>* label = labelOf(*object);
  const std::string raw = label && *label ? (*label)->bytes() : "";
  const std::string shown = displayLabel(raw, language, name).text;
  if (shown == readableName(name)) {
    if (const auto standIn = standInLabel(session, name, language)) return *standIn;
    return hostWord(language, withoutItemNames(session, shown));
  }
  // A method's label the module gives in English only ("Cancel") is the
  // host's word for it where the host has one.
  if (object->CastToMethod() != nullptr && language != "en" &&
      displayText(raw, language) == displayText(raw, "en"))
    return hostWord(language, shown);
  return shown;
}

std::string readableItemName(Session& session, const std::string& name) {
  return withoutItemNames(session, readableName(name));
}

std::string labelAndValue(Session& session, const std::string& name, const std::string& language) {
  const std::string label = itemLabel(session, name, language);
  const ItemEntry* entry = session.find(name);
  const std::optional<CDDCommonVariant> value = session.values().get(name);
  if (entry == nullptr || !value || entry->kindCode != DDKIND_VARIABLE) return label;
  Trace::Suspend quiet(session.trace());
  const std::unique_ptr<CDDObject> object = session.calculate(*entry);
  const CDDVariable* variable = object->CastToVariable();
  if (variable == nullptr) return label;
  return label + " = " + shownValue(*variable, *value, language);
}

std::string shownWithLabels(Session& session, const std::string& language,
                            std::string_view english) {
  return shownLine(language, english, [&](const std::string& part) -> std::optional<std::string> {
    const ItemEntry* entry = session.find(part);
    if (entry == nullptr) return std::nullopt;
    // A command by what it moves: read_X and write_X carry the variable X.
    if (entry->kindCode == DDKIND_COMMAND) {
      for (const char* verb : {"read", "write"}) {
        const std::string prefix = std::string(verb) + "_";
        const ItemEntry* moved =
            part.rfind(prefix, 0) == 0 ? session.find(part.substr(prefix.size())) : nullptr;
        if (moved != nullptr && moved->kindCode == DDKIND_VARIABLE)
          return hostWord(language, *verb == 'r' ? "reading {0}" : "writing {0}",
                          {itemLabel(session, moved->name, language)});
      }
    }
    return itemLabel(session, part, language);
  });
}

}  // namespace host
