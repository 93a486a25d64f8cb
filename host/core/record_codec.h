// A parameter's bytes and its variables' values, both ways, by the record
// layout of the command that transfers it: integers big-endian in their
// field's size, floating point as IEEE-754 big-endian (4 or 8 bytes),
// visible strings padded with blanks (trailing blanks and anything from the
// first NUL on are dropped on reading), octet strings padded with zeros, and
// masked fields as the bits under the mask, shifted down to its lowest bit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ddlib/variant.h"
#include "host/core/record_layout.h"

namespace host {

enum class FieldEncoding { kSigned, kUnsigned, kFloat, kVisibleString, kOctetString };

// The encoding of a variable of that type code (DDTYPE_...).
FieldEncoding encodingOfType(int typeCode);

struct CodecField {
  RecordField field;
  FieldEncoding encoding;
};

// A value that cannot go into its field: too large, a text for a number,
// characters beyond the field.
class RecordEncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ValueOf = std::function<std::optional<CDDCommonVariant>(const std::string& variable)>;

// The record of `length` bytes holding each field's value. A variable
// without a value leaves its bytes zero. Throws RecordEncodingError.
std::vector<std::uint8_t> encodeRecord(const std::vector<CodecField>& fields, int length,
                                       const ValueOf& valueOf);

// Each field's value from the record, in field order. The record must hold
// every field (callers check its length first).
std::vector<std::pair<std::string, CDDCommonVariant>> decodeRecord(
    const std::vector<CodecField>& fields, const std::vector<std::uint8_t>& record);

}  // namespace host
