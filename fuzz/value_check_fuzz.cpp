// The number and text parser and the value checker on arbitrary text for
// every variable of the real module: a value is accepted or refused with a
// UsageError; an accepted one is checked again as a typed value and passes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/core/errors.h"
#include "host/core/session.h"
#include "host/core/value_check.h"
#include "host/core/value_parse.h"

namespace {

struct Fixture {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  std::vector<const host::ItemEntry*> variables;
  Fixture() {
    session.open();
    for (const host::ItemEntry& item : session.items()) {
      if (item.kindCode == DDKIND_VARIABLE) variables.push_back(&item);
    }
  }
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

const char* const kLanguages[] = {"en", "de", "fr", "it", "es"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Fixture& f = fixture();
  const host::ItemEntry& variable = *f.variables[data[0] % f.variables.size()];
  const char* language = kLanguages[data[1] % 5];
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

  try {
    host::parseIntegerText(text, data[1] & 1);
  } catch (const host::ValueSyntaxError&) {
  }
  try {
    host::parseRealText(text);
  } catch (const host::ValueSyntaxError&) {
  }
  try {
    const std::string bytes = host::utf8ToWindows1252(text);
    if (bytes.size() > text.size() || bytes.find('\0') != std::string::npos) std::abort();
  } catch (const host::ValueSyntaxError&) {
  }
  std::optional<CDDCommonVariant> value;
  try {
    value = host::checkedValueFromText(f.session, variable, text, language);
  } catch (const host::UsageError&) {
  }
  if (value) {
    try {
      host::checkedValue(f.session, variable, *value, host::ValueCheck::Allowed);
    } catch (const host::UsageError&) {
      std::abort();  // what the checker took from a text it takes typed too
    }
  }
  return 0;
}
