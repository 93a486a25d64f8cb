// The object library keeps whole numbers as `long`, and long has 32 bits on
// Windows: there an unsigned 4-byte number above 2147483647 is held as its
// bit pattern, a negative long (4294967295 as -1). Whatever encodes, checks
// or stores such a number reads it through here, so the host treats it the
// same whether long has 32 or 64 bits.
#pragma once

#include "ddlib/variable.h"
#include "ddlib/variant.h"

namespace host {

// Whether the type is an unsigned integer of 4 bytes (unsigned, enumerated,
// bit enumerated or index; 4 bytes where the module gives no size or more,
// as the value check bounds it).
bool isUnsignedFourBytes(const CDDType& type);

// A long from -2147483648 to -1 read as the unsigned 4-byte number whose
// bit pattern it holds (2147483648..4294967295); any other number as it is.
// For the numbers the module gives an unsigned 4-byte type (enumerators).
long long unsignedFourByteNumber(long long held);

// The whole number a variant holds. Where it stands for an unsigned 4-byte
// number, a long from -2147483648 to -1 is the bit pattern of
// 2147483648..4294967295. An int, or a long for any other type, keeps its
// sign: a genuinely negative number stays negative.
long long heldWholeNumber(const CDDCommonVariant& value, bool unsignedFourBytes);

// A whole number as the value store holds it: an int where it fits, else a
// long; where long has 32 bits, 2147483648..4294967295 as its bit pattern.
CDDCommonVariant wholeNumberVariant(long long value);

}  // namespace host
