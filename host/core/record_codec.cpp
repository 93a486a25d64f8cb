/*
 * Packs variables' values into a parameter record and unpacks them again by a list of fields.
 * encodeRecord starts from a zeroed buffer and lets encodeField write each field that has a value.
 * Before writing, integerBits checks that a number fits its bytes or mask. decodeRecord checks
 * that each field lies inside the record before decodeField reads it back. Multi-byte numbers go
 * through readBigEndian and writeBigEndian.
 */
#include "host/core/record_codec.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "ddlib/enums.h"
#include "host/core/unsigned_long.h"

namespace host {

namespace {

constexpr char kBlank = ' ';

std::uint64_t readBigEndian(const std::vector<std::uint8_t>& record, int offset, int size) {
  std::uint64_t value = 0;
  // The first byte is the most significant: bytes 01 02 read as 0x0102.
  for (int i = 0; i < size; ++i) value = (value << 8) | record[offset + i];
  return value;
}

void writeBigEndian(std::vector<std::uint8_t>& record, int offset, int size, std::uint64_t value) {
  // Only the low `size` bytes are written and higher ones are dropped, which keeps a negative
  // number's two's-complement low bytes: -1 in 2 bytes becomes FF FF.
  for (int i = size - 1; i >= 0; --i) {
    record[offset + i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

int lowestBit(long mask) {
  // This is the position of the mask's lowest set bit: mask 0x30 gives 4.
  return std::countr_zero(static_cast<unsigned long>(mask));
}

std::string fieldText(const RecordField& field) {
  return field.variable;
}

// The bit pattern of a number in `size` bytes; RecordEncodingError when the
// number does not fit.
std::uint64_t integerBits(const RecordField& field, bool isSigned, const CDDCommonVariant& value) {
  if (value.getType() == CDDCommonVariant::String) {
    throw RecordEncodingError(fieldText(field) + ": a text where a number belongs");
  }
  double asReal = value.getDouble();
  // A double must be whole: 2.5 is refused while 2.0 goes on as 2.
  if (value.getType() == CDDCommonVariant::Double && asReal != std::floor(asReal)) {
    throw RecordEncodingError(fieldText(field) + ": " + std::to_string(asReal) +
                              " is no whole number");
  }
  const bool unsignedFourBytes = !isSigned && field.mask == 0 && field.size == 4;
  const long long number = value.getType() == CDDCommonVariant::Double
                               ? static_cast<long long>(asReal)
                               : heldWholeNumber(value, unsignedFourBytes);
  // A masked field holds as many bits as its mask sets (0x30 gives 2); otherwise it holds all of
  // its bytes.
  const int bits =
      field.mask != 0 ? std::popcount(static_cast<unsigned long>(field.mask)) : field.size * 8;
  const long long low = isSigned ? -(1LL << (bits - 1)) : 0;
  const long long high =
      isSigned ? (1LL << (bits - 1)) - 1 : (bits >= 63 ? LLONG_MAX : (1LL << bits) - 1);
  if (number < low || number > high) {
    throw RecordEncodingError(
        fieldText(field) + ": " + std::to_string(number) + " does not fit " +
        (field.mask != 0 ? std::to_string(bits) + " bits" : std::to_string(field.size) + " bytes"));
  }
  return static_cast<std::uint64_t>(number);
}

void encodeField(std::vector<std::uint8_t>& record, const CodecField& codec,
                 const CDDCommonVariant& value) {
  const RecordField& field = codec.field;
  switch (codec.encoding) {
    case FieldEncoding::kSigned:
    case FieldEncoding::kUnsigned: {
      const std::uint64_t bits =
          integerBits(field, codec.encoding == FieldEncoding::kSigned, value);
      if (field.mask != 0) {
        // Value 2 under mask 0x30 becomes 0x20. The byte's bits outside the mask are kept, so
        // fields sharing a byte do not erase each other.
        const auto shifted =
            static_cast<std::uint8_t>((bits << lowestBit(field.mask)) & field.mask);
        record[field.offset] =
            static_cast<std::uint8_t>((record[field.offset] & ~field.mask) | shifted);
      } else {
        writeBigEndian(record, field.offset, field.size, bits);
      }
      return;
    }
    case FieldEncoding::kFloat: {
      if (value.getType() == CDDCommonVariant::String) {
        throw RecordEncodingError(fieldText(field) + ": a text where a number belongs");
      }
      if (field.size == 8) {
        writeBigEndian(record, field.offset, 8, std::bit_cast<std::uint64_t>(value.getDouble()));
      } else if (field.size == 4) {
        const float single = static_cast<float>(value.getDouble());
        writeBigEndian(record, field.offset, 4, std::bit_cast<std::uint32_t>(single));
      } else {
        throw RecordEncodingError(fieldText(field) + ": a float of " + std::to_string(field.size) +
                                  " bytes");
      }
      return;
    }
    case FieldEncoding::kVisibleString:
    case FieldEncoding::kOctetString: {
      if (value.getType() != CDDCommonVariant::String) {
        throw RecordEncodingError(fieldText(field) + ": a number where a text belongs");
      }
      const std::string& text = value.getString().bytes();
      // A text longer than the field is refused, never cut.
      if (text.size() > static_cast<std::size_t>(field.size)) {
        throw RecordEncodingError(fieldText(field) + ": " + std::to_string(text.size()) +
                                  " characters do not fit " + std::to_string(field.size));
      }
      // "ABC" in a 5-byte visible string becomes A, B, C and two blanks; an octet string pads with
      // zero bytes instead.
      const std::uint8_t pad = codec.encoding == FieldEncoding::kVisibleString ? kBlank : 0;
      for (int i = 0; i < field.size; ++i) {
        record[field.offset + i] =
            i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : pad;
      }
      return;
    }
  }
}

CDDCommonVariant decodeField(const std::vector<std::uint8_t>& record, const CodecField& codec) {
  const RecordField& field = codec.field;
  switch (codec.encoding) {
    case FieldEncoding::kSigned:
    case FieldEncoding::kUnsigned: {
      if (field.mask != 0) {
        // Masked fields read back as the plain bits shifted down, never negative, whatever their
        // encoding.
        return CDDCommonVariant(
            static_cast<int>((record[field.offset] & field.mask) >> lowestBit(field.mask)));
      }
      const std::uint64_t bits = readBigEndian(record, field.offset, field.size);
      if (codec.encoding == FieldEncoding::kUnsigned || field.size >= 8) {
        return wholeNumberVariant(static_cast<long long>(bits));
      }
      const std::uint64_t sign = 1ULL << (field.size * 8 - 1);
      // This sign-extends 1 to 7 bytes: in 2 bytes, 0xFFFF gives 0x7FFF - 0x8000 = -1, and 0x0001
      // gives 0x8001 - 0x8000 = 1.
      return wholeNumberVariant(static_cast<long long>(bits ^ sign) - static_cast<long long>(sign));
    }
    case FieldEncoding::kFloat:
      if (field.size == 8) {
        return CDDCommonVariant(std::bit_cast<double>(readBigEndian(record, field.offset, 8)));
      }
      // Any size other than 8 is read as a 4-byte float.
      return CDDCommonVariant(static_cast<double>(std::bit_cast<float>(
          static_cast<std::uint32_t>(readBigEndian(record, field.offset, 4)))));
    case FieldEncoding::kVisibleString:
    case FieldEncoding::kOctetString: {
      std::string text(record.begin() + field.offset, record.begin() + field.offset + field.size);
      // Anything from the first NUL byte on is dropped.
      text.resize(std::strlen(text.c_str()));
      if (codec.encoding == FieldEncoding::kVisibleString) {
        // For an all-blank text, find_last_not_of gives npos, which plus one wraps to 0 and erases
        // everything, leaving an empty text.
        text.erase(text.find_last_not_of(kBlank) + 1);
      }
      return CDDCommonVariant(CStrPP(text));
    }
  }
  // This is reached only for an encoding outside the enumeration, and gives an empty variant.
  return {};
}

}  // namespace

FieldEncoding encodingOfType(int typeCode) {
  switch (typeCode) {
    case DDTYPE_INTEGER:
      return FieldEncoding::kSigned;
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return FieldEncoding::kFloat;
    case DDTYPE_ASCII:
      return FieldEncoding::kVisibleString;
    // Every other type code is encoded as unsigned; this mapping never yields kOctetString.
    default:
      return FieldEncoding::kUnsigned;
  }
}

std::vector<std::uint8_t> encodeRecord(const std::vector<CodecField>& fields, int length,
                                       const ValueOf& valueOf) {
  std::vector<std::uint8_t> record(static_cast<std::size_t>(length), 0);
  for (const CodecField& codec : fields) {
    const std::optional<CDDCommonVariant> value = valueOf(codec.field.variable);
    // A missing or empty value leaves the field's bytes, or its mask bits, zero from the initial
    // fill.
    if (value && !value->isEmpty()) encodeField(record, codec, *value);
  }
  return record;
}

std::vector<std::pair<std::string, CDDCommonVariant>> decodeRecord(
    const std::vector<CodecField>& fields, const std::vector<std::uint8_t>& record) {
  std::vector<std::pair<std::string, CDDCommonVariant>> values;
  values.reserve(fields.size());
  for (const CodecField& codec : fields) {
    // decodeField indexes the record directly, so each field is first checked to lie inside it.
    if (codec.field.offset + codec.field.size > static_cast<int>(record.size())) {
      throw std::out_of_range(codec.field.variable + " lies beyond the record");
    }
    values.emplace_back(codec.field.variable, decodeField(record, codec));
  }
  return values;
}

}  // namespace host
