/*
 * Reads the module's communication-error settings from a value store: range variables, found by
 * name among the session's variable items, decide for each Error_Code_1 whether it is checked, and
 * fixed-name settings give the show-ignored flag and the read and write pauses. The policy finds
 * its ranges on first use and keeps them; seedCommErrorDefaults sets every range variable, and the
 * summary variable if present, to 1. The meaning table turns codes into text for messages.
 */
#include "host/core/comm_error_policy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "host/core/unsigned_long.h"

namespace host {

namespace {

constexpr const char* kShowIgnored = "CommError_ShowIgnoredErrors";
constexpr const char* kDelayRead = "CommError_Delay_Read";
constexpr const char* kDelayWrite = "CommError_Delay_Write";
constexpr const char* kSummary = "CommErrorSetting";
// The value that marks a range as checked; 0 ignores it.
constexpr int kCheck = 1;

// DP-V1 Error_Code_1 meanings, by code range (class and code).
struct Meaning {
  int first;
  int last;
  const char* text;
};
// Searched in order, and the first range holding the code wins; a code below 0xA0 falls through to
// the plain "error".
constexpr Meaning kMeanings[] = {
    {0xA0, 0xA0, "read error"},
    {0xA1, 0xA1, "write error"},
    {0xA2, 0xA2, "module failure"},
    {0xA3, 0xA7, "application error"},
    {0xA8, 0xA8, "version conflict"},
    {0xA9, 0xA9, "feature not supported"},
    {0xAA, 0xAF, "application error (user specific)"},
    {0xB0, 0xB0, "invalid index"},
    {0xB1, 0xB1, "write length error"},
    {0xB2, 0xB2, "invalid slot"},
    {0xB3, 0xB3, "type conflict"},
    {0xB4, 0xB4, "invalid area"},
    {0xB5, 0xB5, "state conflict"},
    {0xB6, 0xB6, "access denied"},
    {0xB7, 0xB7, "invalid range"},
    {0xB8, 0xB8, "invalid parameter"},
    {0xB9, 0xB9, "invalid type"},
    {0xBA, 0xBF, "access error (user specific)"},
    {0xC0, 0xC0, "read constraint conflict"},
    {0xC1, 0xC1, "write constraint conflict"},
    {0xC2, 0xC2, "resource busy"},
    {0xC3, 0xC3, "resource unavailable"},
    {0xC4, 0xC7, "resource error"},
    {0xC8, 0xCF, "resource error (user specific)"},
    {0xD0, 0xFF, "user specific error"},
};

long valueOr(const ValueStore& values, const std::string& name, long fallback) {
  const std::optional<CDDCommonVariant> value = values.get(name);
  // A missing, empty or text value counts as unset and gives the fallback, so a range variable
  // holding text is still checked.
  if (!value || value->isEmpty() || value->getType() == CDDCommonVariant::String) return fallback;
  return value->getLong();
}

int delay(const ValueStore& values, const char* name) {
  const std::optional<CDDCommonVariant> value = values.get(name);
  return value ? cappedDelayMs(*value) : 0;
}

// Four upper-case hexadecimal digits, or nothing.
std::optional<int> hex4(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    // Lower-case letters are refused, so "CommError_00a0_00FF" names no range.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// The range a variable named CommError_XXXX_YYYY (hexadecimal) stands for.
std::optional<CommErrorRange> rangeOf(const std::string& name) {
  constexpr std::string_view kPrefix = "CommError_";
  const std::string_view n(name);
  // Exactly four digits, an underscore and four digits: "CommError_00A0_00BF" gives first 0xA0 and
  // last 0xBF.
  if (n.size() != kPrefix.size() + 9 || n.substr(0, kPrefix.size()) != kPrefix ||
      n[kPrefix.size() + 4] != '_') {
    return std::nullopt;
  }
  const auto first = hex4(n.substr(kPrefix.size(), 4));
  const auto last = hex4(n.substr(kPrefix.size() + 5, 4));
  if (!first || !last) return std::nullopt;
  return CommErrorRange{*first, *last, name};
}

}  // namespace

std::vector<CommErrorRange> commErrorRanges(const Session& session) {
  std::vector<CommErrorRange> ranges;
  for (const ItemEntry& item : session.items()) {
    if (item.kindCode != DDKIND_VARIABLE) continue;
    if (auto range = rangeOf(item.name)) ranges.push_back(std::move(*range));
  }
  // Sorting by first code makes variableFor, among overlapping ranges, pick one with the lowest
  // first code.
  std::sort(ranges.begin(), ranges.end(),
            [](const CommErrorRange& a, const CommErrorRange& b) { return a.first < b.first; });
  return ranges;
}

std::string errorCodeMeaning(int code1) {
  for (const Meaning& meaning : kMeanings) {
    if (code1 >= meaning.first && code1 <= meaning.last) return meaning.text;
  }
  return "error";
}

std::string errorText(int code1) {
  char code[16];
  // Masked to one byte for printing: 182 gives "access denied (0xB6)".
  std::snprintf(code, sizeof code, "0x%02X", code1 & 0xFF);
  return errorCodeMeaning(code1) + " (" + code + ")";
}

int cappedDelayMs(const CDDCommonVariant& setting) {
  // A pause of more than a minute is no setting a person means.
  constexpr std::uint64_t kMinute = 60000;
  // The setting is an unsigned 4-byte number; 0 for a text or no value.
  const long long held = heldWholeNumber(setting, true);
  // A held value of zero or below means no pause; a held 90000 gives 60000 after the cap.
  const std::uint64_t ms = held > 0 ? static_cast<std::uint64_t>(held) : 0;
  return static_cast<int>(std::min(ms, kMinute));
}

const std::vector<CommErrorRange>& CommErrorPolicy::ranges() const {
  // An empty catalogue is not remembered as read, so a policy made before the items are loaded
  // still finds the ranges once they are there.
  if (!rangesRead_ && !session_.items().empty()) {
    ranges_ = commErrorRanges(session_);
    rangesRead_ = true;
  }
  return ranges_;
}

std::string CommErrorPolicy::variableFor(int code1) const {
  for (const CommErrorRange& range : ranges()) {
    if (code1 >= range.first && code1 <= range.last) return range.variable;
  }
  return {};
}

bool CommErrorPolicy::checks(int code1, const ValueStore& values) const {
  const std::string variable = variableFor(code1);
  if (variable.empty()) return true;
  return valueOr(values, variable, kCheck) != 0;
}

bool CommErrorPolicy::showsIgnored(const ValueStore& values) const {
  return valueOr(values, kShowIgnored, 1) != 0;
}

int CommErrorPolicy::readDelayMs(const ValueStore& values) const {
  return delay(values, kDelayRead);
}

int CommErrorPolicy::writeDelayMs(const ValueStore& values) const {
  return delay(values, kDelayWrite);
}

void seedCommErrorDefaults(const Session& session, ValueStore& values) {
  for (const CommErrorRange& range : commErrorRanges(session)) {
    values.set(range.variable, CDDCommonVariant(kCheck));
  }
  // The summary setting is seeded only when the catalogue has that item.
  if (session.find(kSummary) != nullptr) values.set(kSummary, CDDCommonVariant(kCheck));
}

}  // namespace host
