/*
 * Converts whole numbers between the value store's int/long form and the numbers they stand for,
 * so that 4-byte unsigned numbers read and store alike whether long has 32 or 64 bits.
 */
#include "host/core/unsigned_long.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ddlib/enums.h"

namespace host {

bool isUnsignedFourBytes(const CDDType& type) {
  const int kind = type.getType();
  const bool unsignedInteger = kind == DDTYPE_UNSIGNED || kind == DDTYPE_ENUMERATED ||
                               kind == DDTYPE_BIT_ENUMERATED || kind == DDTYPE_INDEX;
  // No size, or a size above 4, counts as 4 bytes.
  return unsignedInteger && std::clamp(type.getSize().value_or(4), 1, 4) == 4;
}

long long unsignedFourByteNumber(long long held) {
  // Only INT32_MIN..-1 is reinterpreted: -1 gives 4294967295, while -5000000000 stays as it is.
  return held < 0 && held >= INT32_MIN ? static_cast<long long>(static_cast<std::uint32_t>(held))
                                       : held;
}

long long heldWholeNumber(const CDDCommonVariant& value, bool unsignedFourBytes) {
  const long long held = value.getLong();
  const bool bitPattern = unsignedFourBytes && value.getType() == CDDCommonVariant::Long;
  return bitPattern ? unsignedFourByteNumber(held) : held;
}

CDDCommonVariant wholeNumberVariant(long long value) {
  if (value >= INT_MIN && value <= INT_MAX) return CDDCommonVariant(static_cast<int>(value));
  // Only with a 32-bit long: 3000000000 is stored as its bit pattern, a negative long.
  if (LONG_MAX == INT32_MAX && value > INT32_MAX && value <= UINT32_MAX) {
    return CDDCommonVariant(
        static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))));
  }
  return CDDCommonVariant(static_cast<long>(value));
}

}  // namespace host
