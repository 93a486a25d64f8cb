// What the host does with a negative response, by the module's own
// communication settings: each Error_Code_1 falls into one CommError_FFFF_LLLL
// range variable (1 check, 0 ignore); CommError_ShowIgnoredErrors says
// whether ignored errors are reported; CommError_Delay_Read/_Write give a
// pause in milliseconds after every read or write command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/session.h"
#include "host/core/value_store.h"

namespace host {

// The range variables' names: "CommError_" + first + "_" + last, four hex
// digits each.
struct CommErrorRange {
  int first;
  int last;
  std::string variable;
};

// The ranges the catalogue names, ordered by their first code.
std::vector<CommErrorRange> commErrorRanges(const Session& session);

// The DP-V1 meaning of an Error_Code_1, e.g. "access denied".
std::string errorCodeMeaning(int code1);

// "access denied (0xB6)".
std::string errorText(int code1);

// A CommError_Delay_* setting in milliseconds, capped at a minute. The
// setting is an unsigned 4-byte number, read the same whether long has 32 or
// 64 bits (a 32-bit long holds one above 2147483647 as a negative long); a
// text or no value is no pause.
int cappedDelayMs(const CDDCommonVariant& setting);

class CommErrorPolicy {
 public:
  // The ranges are taken from the session's catalogue on first use.
  explicit CommErrorPolicy(const Session& session) : session_(session) {}

  // The range variable that covers the code; empty when none does.
  std::string variableFor(int code1) const;
  // Whether the settings check the code. A code no range covers, or a range
  // variable without a value, is checked.
  bool checks(int code1, const ValueStore& values) const;
  bool showsIgnored(const ValueStore& values) const;
  int readDelayMs(const ValueStore& values) const;
  int writeDelayMs(const ValueStore& values) const;

 private:
  const std::vector<CommErrorRange>& ranges() const;

  const Session& session_;
  mutable std::vector<CommErrorRange> ranges_;
  mutable bool rangesRead_ = false;
};

// The host's starting point for the communication settings that the module
// gives no default: every error checked ("Check all Errors").
void seedCommErrorDefaults(const Session& session, ValueStore& values);

}  // namespace host
