// The JSON forms of values and items that `--json` and `--trace` print.
// Texts are converted to UTF-8; an attribute the module never put is left
// out of its object.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "ddlib/ddlib.h"

namespace host {

// {"int": 5}, {"long": 5}, {"double": 0.5}, {"bool": true}, {"string": "x"},
// or null for an empty value. A real that is no finite number (a device may
// report one) is written as {"double": "NaN"}, "Infinity" or "-Infinity",
// which variantFromJson (state_file.h) reads back.
nlohmann::json variantJson(const CDDCommonVariant& value);

// "NaN", "Infinity" or "-Infinity"; nullptr for a finite number.
const char* nonFiniteName(double value);

// The codes whose flag was put true, ascending.
nlohmann::json classFlagsJson(const CDDFlags& flags);

// The word for an object kind code: "variable", "command", ...
std::string kindName(int kindCode);

// Every attribute of a calculated item. `valid` is added when given.
nlohmann::json itemJson(const CDDObject& item, std::optional<bool> valid);

class Session;

// `dump --json`: the module's identity and every item calculated, with its
// validity where it has one, in ItemId order. Items are streamed into the
// output as they are calculated (the bytes of the tree's dump(2)); no tree of
// the whole dump is built.
// The document with its final new line; writeDumpJson writes it to `out`.
std::string dumpJson(Session& session);
void writeDumpJson(Session& session, std::ostream& out);

}  // namespace host
