/*
 * Codes and checks the bytes of one record field. Unsigned values are read and written big-endian
 * at the field's width, and floats travel as the bit pattern of that unsigned value.
 * appendFactoryBytes gives each coding's factory bytes, and accepts() tests written bytes against
 * the field's allowed list and range.
 */
#include "device/field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace pa {

std::uint32_t readUnsigned(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  // Each byte shifts in below the earlier ones, so {0x01, 0x02} gives 0x0102 = 258; a span longer
  // than four bytes keeps only its last four.
  for (std::uint8_t b : bytes) value = (value << 8) | b;
  return value;
}

void writeUnsigned(std::uint32_t value, std::span<std::uint8_t> bytes) {
  // Fills from the last byte back, so the low byte lands last and bits beyond the span are
  // dropped: 258 into one byte gives 0x02.
  for (std::size_t i = bytes.size(); i-- > 0;) {
    bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

void appendUnsigned(std::uint32_t value, int size, std::vector<std::uint8_t>& out) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(size));
  writeUnsigned(value, std::span(out).subspan(at));
}

float readFloat(std::span<const std::uint8_t> bytes) {
  return std::bit_cast<float>(readUnsigned(bytes.first(4)));
}

void appendFloat(float value, std::vector<std::uint8_t>& out) {
  appendUnsigned(std::bit_cast<std::uint32_t>(value), 4, out);
}

void appendFactoryBytes(const Field& field, std::vector<std::uint8_t>& out) {
  switch (field.coding) {
    case Coding::Unsigned:
    case Coding::Status:
      appendUnsigned(static_cast<std::uint32_t>(field.integer), field.size, out);
      return;
    case Coding::Float:
      appendFloat(static_cast<float>(field.real), out);
      return;
    case Coding::Visible: {
      // Text is cut to field.size and blank-padded, so "ABC" in a five-byte field gives "ABC" and
      // two spaces.
      const std::size_t length = std::min<std::size_t>(std::strlen(field.text), field.size);
      out.insert(out.end(), field.text, field.text + length);
      out.insert(out.end(), field.size - length, ' ');
      return;
    }
    case Coding::Octets:
      out.insert(out.end(), static_cast<std::size_t>(field.size), 0);
      return;
  }
}

namespace {

bool listed(const Field& field, long value) {
  // An empty list allows every value.
  return field.allowed.empty() ||
         std::find(field.allowed.begin(), field.allowed.end(), value) != field.allowed.end();
}

bool inRange(const Field& field, double value) {
  return !field.ranged || (value >= field.range.min && value <= field.range.max);
}

}  // namespace

bool accepts(const Field& field, std::span<const std::uint8_t> bytes) {
  switch (field.coding) {
    case Coding::Unsigned: {
      const long value = static_cast<long>(readUnsigned(bytes));
      return listed(field, value) && inRange(field, static_cast<double>(value));
    }
    case Coding::Status:
      // Only the quality, the upper six bits, is checked: 0x80 gives 32, good, whatever the limit
      // bits hold; no range applies.
      return listed(field, static_cast<long>(bytes[0] >> 2));
    case Coding::Float: {
      const float value = readFloat(bytes);
      // An unranged float would otherwise take NaN or infinity, since inRange passes everything
      // when ranged is false.
      return std::isfinite(value) && inRange(field, value);
    }
    case Coding::Visible:
    case Coding::Octets:
      return true;
  }
  return false;
}

}  // namespace pa
