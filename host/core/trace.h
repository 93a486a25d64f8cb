// The --trace log: one JSON object per call the module makes on a host
// interface, in call order.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace host {

class Trace {
 public:
  void attach(std::ostream* out) { out_ = out; }
  bool active() const { return out_ != nullptr && suspended_ == 0; }
  // Writes {"call": call, ...arguments} when tracing is on.
  void record(const char* call, nlohmann::json arguments);
  // A call without arguments: nothing is built while tracing is off.
  void record(const char* call) {
    if (active()) record(call, nlohmann::json::object());
  }

  // While one is alive, calls made for the host's own bookkeeping stay out
  // of the log.
  class Suspend {
   public:
    explicit Suspend(Trace& trace) : trace_(trace) { ++trace_.suspended_; }
    ~Suspend() { --trace_.suspended_; }
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;

   private:
    Trace& trace_;
  };

 private:
  std::ostream* out_ = nullptr;
  int suspended_ = 0;
};

}  // namespace host
