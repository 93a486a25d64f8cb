// The one value checker: every way a value enters the host goes through it.
// It knows a variable only from what the module calculates for it: type and
// size, ranges, enumerators, bit enumerators. Two checks, kept apart:
//  - representable: the type can hold the value (integer width and sign, a
//    text's bytes, a real of the type's precision). Enough for what the
//    device reports, for --set (it stands for what a device holds), for the
//    module's defaults and for what stored files hold: such a value is kept
//    and shown marked where it is not allowed.
//  - allowed: also inside the ranges, one of the enumerators, only defined
//    bits. Needed for what a person enters (edit, import, method dialogs,
//    the page).
#pragma once

#include <optional>
#include <string>

#include "ddlib/variant.h"
#include "host/core/errors.h"
#include "host/core/session.h"

namespace host {

// The value a text (UTF-8, as typed by a person) gives the variable: a
// decimal or 0x-hex integer, a finite real, a text of at most the variable's
// size in Windows-1252 bytes, an enumerator's number or its text in the
// chosen language or English (case-insensitive), bit enumerators as A|B.
// Throws UsageError with one line that says what is allowed, e.g.
// "trans1_frequency_switch_low_ld: 5000 is outside 0..1500".
CDDCommonVariant checkedValueFromText(Session& session, const ItemEntry& variable,
                                      const std::string& text, const std::string& language,
                                      ValueCheck check = ValueCheck::Allowed);

// Checks a value that arrives typed (project, state and parameter files,
// the device). Throws UsageError like checkedValueFromText.
CDDCommonVariant checkedValue(Session& session, const ItemEntry& variable,
                              const CDDCommonVariant& value, ValueCheck check);

// Why a value the host holds would not be allowed, in English ("not in the
// enumeration", "outside 0..1500"); nothing when it is allowed or the item
// is no variable with a type.
std::optional<std::string> notAllowedReason(Session& session, const ItemEntry& variable,
                                            const CDDCommonVariant& value);
// The same with the variable's type already calculated (null: nothing).
std::optional<std::string> notAllowedReason(const CDDType* type, const CDDCommonVariant& value);
// The same by name; nothing for an unknown name or a value the store lacks.
std::optional<std::string> notAllowedReason(Session& session, const std::string& name);

// A shown value with its mark: "2 (not in the enumeration)".
std::string markedValue(const std::string& shown, const std::optional<std::string>& reason);

// The module's default as the type holds it: an integer default the type's
// size holds only as its unsigned bit pattern (136 in a 1-byte signed
// integer) is that pattern's value (-120). Nothing when the module gives
// no default.
std::optional<CDDCommonVariant> typedDefault(const CDDType& type);

}  // namespace host
