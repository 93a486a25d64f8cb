/*
 * Writes each recorded call as one flushed JSON line holding "call" and every key of its
 * arguments.
 */
#include "host/core/trace.h"

namespace host {

void Trace::record(const char* call, nlohmann::json arguments) {
  if (!active()) return;
  nlohmann::json line = nlohmann::json::object();
  line["call"] = call;
  for (auto& [key, value] : arguments.items()) line[key] = value;
  *out_ << line.dump() << '\n';
  out_->flush();
}

}  // namespace host
