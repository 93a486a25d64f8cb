// How a person reads a variable: its value with unit or enumerator text, and
// what it allows (range, choices, length), in one language.
#pragma once

#include <string>

#include "ddlib/ddlib.h"

namespace host {

// Enumerated values read as their description, bit-enumerated ones as the
// descriptions of the bits that are set, numbers with their unit.
std::string shownValue(const CDDVariable& variable, const CDDCommonVariant& value,
                       const std::string& language);

// "0..1500 Hz", "AUTO (8), MAN (16)", "bits: ...", "at most 32 characters";
// empty when the module puts no limit.
std::string allowedValues(const CDDVariable& variable, const std::string& language);

// "5672", or "1 (>0,7 g/cm3)" for a value an enumerator describes.
std::string valueWithMeaning(const CDDVariable& variable, const CDDCommonVariant& value,
                             const std::string& language);

}  // namespace host
