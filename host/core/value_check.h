// The one value checker: every way a value enters the host (--set, --edit,
// method dialogs, edit, import, project and state files, the web page) goes
// through it. It knows a variable only from what the module calculates for
// it: type and size, ranges, enumerators, bit enumerators.
#pragma once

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
                                      const std::string& text, const std::string& language);

// Checks a value that arrives typed (project, state and parameter files).
// Throws UsageError like checkedValueFromText.
CDDCommonVariant checkedValue(Session& session, const ItemEntry& variable,
                              const CDDCommonVariant& value);

}  // namespace host
