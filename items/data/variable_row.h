// The data row of one variable: everything its description says, in the
// order the description lists it. Rows are written with designated
// initializers, so an attribute the description lacks is simply left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "ddlib/enums.h"
#include "engine/item_id.h"

namespace items {

// A text of the description with its length, measured when the table is
// compiled, so that the template copies it without measuring it again. A
// text left out (null) stays apart from the empty text.
struct Text {
  const char* chars = nullptr;
  std::size_t length = 0;

  constexpr Text() = default;
  constexpr Text(std::nullptr_t) {}  // NOLINT: "no text" in the tables
  constexpr Text(const char* text)   // NOLINT: tables are written with literals
      : chars(text), length(text != nullptr ? std::char_traits<char>::length(text) : 0) {}

  constexpr bool present() const { return chars != nullptr; }
  constexpr std::string_view view() const { return {chars, length}; }
};

// A constant of the description: none, an integer, a real number or a text.
struct DataValue {
  enum Kind { kNone, kInt, kReal, kText };
  Kind kind = kNone;
  long integer = 0;
  double real = 0.0;
  const char* text = nullptr;

  constexpr bool present() const { return kind != kNone; }
};
constexpr DataValue intValue(long value) {
  return {DataValue::kInt, value, 0.0, nullptr};
}
constexpr DataValue realValue(double value) {
  return {DataValue::kReal, 0, value, nullptr};
}
constexpr DataValue textValue(const char* text) {
  return {DataValue::kText, 0, 0.0, text};
}

// One enumerator or bit enumerator: value (the bit for bit enumerations),
// multilingual description and help.
struct EnumeratorRow {
  long value;
  Text description;
  Text help = "";
};
using Enumerators = std::span<const EnumeratorRow>;

// "The referenced variable equals the first constant, or the second, ...":
// evaluated left to right, the host asked afresh for every comparison.
struct Condition {
  engine::ItemId variable;
  std::span<const long> anyOf;
};

// One branch of an if / else-if enumeration.
struct EnumerationBranch {
  long equals;
  Enumerators enumerators;
};

// Enumerators chosen by the value of another variable: the first branch
// whose constant the value equals, else `otherwise`; then `closing`, which
// every branch shares. With `askOnce` the host is asked for the value once
// and the copy is compared with each constant; otherwise every comparison
// asks afresh.
struct ConditionalEnumeration {
  engine::ItemId variable;
  bool askOnce;
  std::span<const EnumerationBranch> branches;
  Enumerators otherwise;
  Enumerators closing;
};

// Handling as the description names it; `Variable::writableWhen` makes it
// conditional.
enum class Access { kNotPut, kReadOnly, kReadWrite, kConditional };
constexpr Access kReadOnly = Access::kReadOnly;
constexpr Access kReadWrite = Access::kReadWrite;
constexpr Access kConditional = Access::kConditional;

constexpr int kFloat = DDTYPE_FLOAT;
constexpr int kInteger = DDTYPE_INTEGER;
constexpr int kUnsigned = DDTYPE_UNSIGNED;
constexpr int kEnumerated = DDTYPE_ENUMERATED;
constexpr int kBitEnumerated = DDTYPE_BIT_ENUMERATED;
constexpr int kString = DDTYPE_ASCII;

// Class codes as a 19-bit mask (bit n = code n).
constexpr uint32_t classFlags(std::initializer_list<int> codes) {
  uint32_t mask = 0;
  for (int code : codes) mask |= 1U << code;
  return mask;
}

struct VariableRow {
  engine::ItemId id;
  const char* name;
  int type;
  int size = 0;  // bytes or characters; never put for floating point
  uint32_t classMask = 0;
  Text label = nullptr;  // null: the description has no label
  Text help = nullptr;   // null: no help; "" an empty help text
  Access access = Access::kNotPut;
  const Condition* writableWhen = nullptr;  // with Access::kConditional
  DataValue defaultValue{};
  DataValue min{};  // range 0; a variable has limits when both are present
  DataValue max{};
  Text displayFormat = nullptr;  // overriding "%G", "%d", "%u"
  Text editFormat = nullptr;
  long maxIndex = 0;  // highest (bit-)enumeration index
  Enumerators enumerators{};
  const ConditionalEnumeration* enumeratorsWhen = nullptr;
  Text unit = nullptr;
  engine::ItemId preEdit = 0;  // method item; 0: none
  engine::ItemId postEdit = 0;
  const Condition* postEditWhen = nullptr;  // the post-edit action is conditional
};
using VariableRows = std::span<const VariableRow>;

}  // namespace items
