// The execution frame every method body runs in: the MethodServices of the
// run, its temporaries, the abort check after each dialog and command, and
// the forms in which a body's statements become service calls.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ddsdk/host_interfaces.h"
#include "engine/cleanup_chain.h"
#include "engine/item_id.h"

namespace engine {
class AttributeCalculation;
}

namespace methods {

// A text local of a method: a character buffer of 512 characters. Filling it
// with a longer text keeps the first 511 characters.
class TextLocal {
 public:
  static constexpr std::size_t kSize = 512;
  TextLocal() = default;
  explicit TextLocal(const char* text) { fill(text); }
  void fill(const char* text);
  const char* text() const { return buffer_; }

 private:
  char buffer_[kSize] = {};
};

// One entry of the locals handed to the host before a dialog: a text local's
// characters or an integer local's number.
struct MethodLocal {
  const char* name;
  const char* text;  // null for an integer local
  int32_t number;

  static MethodLocal ofText(const char* name, const TextLocal& local) {
    return {name, local.text(), 0};
  }
  static MethodLocal ofInteger(const char* name, int32_t local) { return {name, nullptr, local}; }
};

// What a body's statements work with during one run. Variables and commands
// are given by ItemId and reach the host by name.
class MethodRun {
 public:
  MethodRun(engine::AttributeCalculation& calc, MethodServices& services,
            engine::CleanupChain& chain, bool suppressAbort)
      : calc_(calc), services_(services), chain_(chain), suppressAbort_(suppressAbort) {}
  MethodRun(const MethodRun&) = delete;
  MethodRun& operator=(const MethodRun&) = delete;

  // Every read is its own service call.
  int readInt(engine::ItemId variable);
  long readLong(engine::ItemId variable);
  // A failed assignment changes nothing in the flow.
  void setInt(engine::ItemId variable, long value);
  void setLong(engine::ItemId variable, long value);

  // Bus commands and dialogs, each followed by the abort check.
  void fetch(engine::ItemId command);
  void send(engine::ItemId command);
  void acknowledge(const char* text);
  void editVariable(const char* prompt, engine::ItemId variable);

  void showMessage(const char* text);
  void closingCall();

  // Builds the locals collection (one entry per local, in order) and hands
  // it to the host, which owns it from then on.
  void handOverLocals(std::initializer_list<MethodLocal> locals);

 private:
  // Throws the abort (a plain integer) when the host asks for it and the
  // caller did not suppress aborts.
  void abortCheck();
  CStrPP nameOf(engine::ItemId item) const;

  engine::AttributeCalculation& calc_;
  MethodServices& services_;
  engine::CleanupChain& chain_;
  const bool suppressAbort_;
  // Receives the value of every service call that returns one.
  CDDCommonVariant result_;
};

using MethodStatements = void (*)(MethodRun& run);

// Runs one body in its frame and returns the host's result of the run.
int32_t runMethod(engine::AttributeCalculation& calc, CalcHost& host, CalculationContext* context,
                  engine::ItemId method, MethodArgument argument, bool suppressAbort,
                  MethodStatements statements);

}  // namespace methods
