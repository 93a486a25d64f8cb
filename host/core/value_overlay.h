// Values lent to the value store for a while: the device's values just
// read, so that what the module calculates (validity, handling, conditional
// attributes) holds for the device. The store's own values come back when
// the overlay ends.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/core/value_store.h"

namespace host {

class ValueOverlay {
 public:
  ValueOverlay(ValueStore& store, const std::map<std::string, CDDCommonVariant>& lent)
      : store_(store) {
    for (const auto& [name, value] : lent) {
      kept_.emplace(name, store.get(name));
      store.set(name, value);
    }
  }
  ~ValueOverlay() {
    for (const auto& [name, value] : kept_) {
      if (value) store_.set(name, *value);
    }
  }
  ValueOverlay(const ValueOverlay&) = delete;
  ValueOverlay& operator=(const ValueOverlay&) = delete;

 private:
  ValueStore& store_;
  std::map<std::string, std::optional<CDDCommonVariant>> kept_;
};

}  // namespace host
