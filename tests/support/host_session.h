// A host session on the built module, opened at the defaults, for tests of
// the host core (edit cycle, access, transfers, parameter sets).
#pragma once

#include <memory>

#include "host/core/session.h"
#include "host/core/text.h"
#include "host/core/value_store.h"

namespace commission_test {

struct OpenSession {
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
  OpenSession() { session.open(); }

  const host::ItemEntry& item(const std::string& name) const { return *session.find(name); }
  void set(const std::string& name, int value) {
    session.values().set(name, CDDCommonVariant(value));
  }
};

}  // namespace commission_test
