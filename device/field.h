// One field of a parameter record: how its bytes are coded, its factory
// value, and what a write may put there. Records are lists of fields, as the
// device's description lists a parameter's elements.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pa {

enum class Coding {
  Unsigned,  // big-endian integer of the field's size
  Float,     // IEEE-754 single, big-endian
  Visible,   // text, blank-padded
  Octets,    // bytes, zero-filled
  Status,    // PA status byte: quality in bits 7..2, limit in bits 1..0
};

struct Range {
  double min;
  double max;
};

struct Field {
  Coding coding = Coding::Unsigned;
  int size = 0;  // bytes; 0 ends a record's field list
  long integer = 0;
  double real = 0.0;
  const char* text = "";
  std::span<const long> allowed{};  // non-empty: only these values (Status: qualities)
  bool ranged = false;
  Range range{};

  // The field takes only the listed values.
  constexpr Field oneOf(std::span<const long> values) const {
    Field f = *this;
    f.allowed = values;
    return f;
  }
  // The field takes only values from min to max.
  constexpr Field within(double min, double max) const {
    Field f = *this;
    f.ranged = true;
    f.range = {min, max};
    return f;
  }
};

constexpr Field unsigned8(long value) {
  return {.coding = Coding::Unsigned, .size = 1, .integer = value};
}
constexpr Field unsigned16(long value) {
  return {.coding = Coding::Unsigned, .size = 2, .integer = value};
}
constexpr Field unsigned32(long value) {
  return {.coding = Coding::Unsigned, .size = 4, .integer = value};
}
constexpr Field float32(double value) {
  return {.coding = Coding::Float, .size = 4, .real = value};
}
constexpr Field visible(int size, const char* text = "") {
  return {.coding = Coding::Visible, .size = size, .text = text};
}
constexpr Field octets(int size) {
  return {.coding = Coding::Octets, .size = size};
}
// A status byte, e.g. 0x80 (good, no limit).
constexpr Field statusByte(long byte) {
  return {.coding = Coding::Status, .size = 1, .integer = byte};
}

// Appends the field's factory bytes.
void appendFactoryBytes(const Field& field, std::vector<std::uint8_t>& out);

// Whether the field's bytes (exactly field.size of them) are a value the
// field takes.
bool accepts(const Field& field, std::span<const std::uint8_t> bytes);

// Big-endian helpers shared by the device's parts.
std::uint32_t readUnsigned(std::span<const std::uint8_t> bytes);
void writeUnsigned(std::uint32_t value, std::span<std::uint8_t> bytes);
void appendUnsigned(std::uint32_t value, int size, std::vector<std::uint8_t>& out);
float readFloat(std::span<const std::uint8_t> bytes);
void appendFloat(float value, std::vector<std::uint8_t>& out);

}  // namespace pa
