// The state file reader on arbitrary bytes, on a session of the real module:
// it either takes the file or refuses it with a UsageError, never anything
// else, and a refused file changes no value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/core/errors.h"
#include "host/core/session.h"
#include "host/core/state_file.h"

namespace {

host::Session& session() {
  static host::Trace trace;
  static host::Session* opened = [] {
    auto* s = new host::Session(DD_MODULE_PATH, trace);
    s->open();
    return s;
  }();
  return *opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Session& s = session();
  const auto before = s.values().all();
  try {
    host::loadStateText("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), s);
  } catch (const host::UsageError&) {
    if (s.values().all().size() != before.size()) std::abort();
    for (const auto& [name, value] : before) {
      if (!(*s.values().get(name) == value)) std::abort();
    }
  }
  // The next input starts from the same values.
  for (const auto& [name, value] : before) s.values().set(name, value);
  return 0;
}
