// An item as a person reads it: its label in the chosen language (a readable
// name where the module gives none), and a variable's value as shown.
#pragma once

#include <string>
#include <string_view>

#include "host/core/session.h"

namespace host {

// The label of the item named `name` (Windows-1252), UTF-8; the readable
// form of the name for an item the catalogue lacks.
std::string itemLabel(Session& session, const std::string& name, const std::string& language);

// The readable form of an item's name for an item the module gives no
// label, without the words that are names of other items themselves
// ("method_set_status_limit_func1_DI" -> "Set status limit DI").
std::string readableItemName(Session& session, const std::string& name);

// "Label = shown value" of a variable at the session's current value;
// "Label" alone without a value.
std::string labelAndValue(Session& session, const std::string& name, const std::string& language);

// A line the core composed in English, in `language`, every item it names
// by its label (host_words.h).
std::string shownWithLabels(Session& session, const std::string& language,
                            std::string_view english);

}  // namespace host
