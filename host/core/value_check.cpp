#include "host/core/value_check.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "host/core/errors.h"
#include "host/core/host_words.h"
#include "host/core/human_output.h"
#include "host/core/text.h"
#include "host/core/value_parse.h"

namespace host {

namespace {

// What the module says of a variable now: its type as calculated at the
// current values (ranges and choices may depend on them).
struct VariableFacts {
  std::string name;             // UTF-8, for messages
  std::string language = "en";  // of the reason after the name
  std::unique_ptr<CDDObject> object;
  const CDDType* type = nullptr;
};

VariableFacts factsOf(Session& session, const ItemEntry& variable,
                      const std::string& language = "en") {
  VariableFacts facts;
  facts.name = cp1252ToUtf8(variable.name);
  facts.language = language;
  if (variable.kindCode != DDKIND_VARIABLE) {
    throw UsageError("'" + facts.name + "' is no variable of this device");
  }
  // Looking the attributes up is the host's own business, not a call to log.
  Trace::Suspend quiet(session.trace());
  facts.object = session.calculate(variable);
  const CDDVariable* asVariable = facts.object->CastToVariable();
  if (asVariable != nullptr) facts.type = asVariable->getTypeInfo();
  return facts;
}

// The refusal names the variable as the caller knows it; the reason after it
// is said in the chosen language (`pattern` is the English form).
[[noreturn]] void refuse(const VariableFacts& facts, const char* pattern,
                         const std::vector<std::string>& args = {}) {
  throw UsageError(facts.name + ": " + hostWord(facts.language, pattern, args));
}

bool isIntegerKind(int type) {
  return type == DDTYPE_INTEGER || type == DDTYPE_UNSIGNED || type == DDTYPE_ENUMERATED ||
         type == DDTYPE_BIT_ENUMERATED || type == DDTYPE_INDEX;
}

// The bounds the type's size and signedness put on an integer.
std::pair<long long, long long> sizeBounds(const CDDType& type) {
  const int bytes = std::clamp(type.getSize().value_or(4), 1, 4);
  const int bits = bytes * 8;
  if (type.getType() == DDTYPE_INTEGER) {
    return {-(1LL << (bits - 1)), (1LL << (bits - 1)) - 1};
  }
  return {0, (1LL << bits) - 1};
}

CDDCommonVariant integerVariant(long long value) {
  if (value >= INT_MIN && value <= INT_MAX) return CDDCommonVariant(static_cast<int>(value));
  return CDDCommonVariant(static_cast<long>(value));
}

std::string quotedText(const std::string& utf8) {
  return "'" + utf8 + "'";
}

// The ranges 0..highest range number, each "min..max".
struct Range {
  std::optional<CDDCommonVariant> min;
  std::optional<CDDCommonVariant> max;
};

std::vector<Range> rangesOf(const CDDType& type) {
  std::vector<Range> ranges;
  const int highest = type.getMaxRangeNo().value_or(-1);
  for (int n = 0; n <= highest; ++n) {
    Range range;
    if (type.getMinValues().count(n)) range.min = type.getMinValues().at(n);
    if (type.getMaxValues().count(n)) range.max = type.getMaxValues().at(n);
    if (range.min || range.max) ranges.push_back(range);
  }
  return ranges;
}

void checkRanges(const VariableFacts& facts, double value, const std::string& shown) {
  const std::vector<Range> ranges = rangesOf(*facts.type);
  if (ranges.empty()) return;
  std::string allowed;
  for (const Range& r : ranges) {
    if ((!r.min || value >= r.min->getDouble()) && (!r.max || value <= r.max->getDouble())) return;
    allowed += (allowed.empty() ? "" : ", ") + (r.min ? formatValue(*r.min) : std::string()) +
               ".." + (r.max ? formatValue(*r.max) : std::string());
  }
  refuse(facts, "{0} is outside {1}", {shown, allowed});
}

// Case-insensitive in Windows-1252: ASCII and the Latin-1 letters.
std::string folded(std::string bytes) {
  for (char& c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
      c = static_cast<char>(u + 0x20);
    }
  }
  return bytes;
}

bool namesText(const CStrPP& description, const std::string& folded1252,
               const std::string& language) {
  return folded(pickLanguage(description.bytes(), language)) == folded1252 ||
         folded(pickLanguage(description.bytes(), "en")) == folded1252;
}

std::string hexBit(long value) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << value;
  return s.str();
}

std::string enumeratorList(const CDDType& type, const std::string& language) {
  std::string list;
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    list += (i ? ", " : "") + displayText(e.getDescription().bytes(), language) + " (" +
            std::to_string(e.getValue()) + ")";
  }
  return list;
}

std::string bitList(const CDDType& type, const std::string& language) {
  std::string list;
  for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
    list += (i ? ", " : "") + displayText(b.getDescription().bytes(), language) + " (" +
            hexBit(b.getValue()) + ")";
  }
  return list;
}

long long enumeratedValue(const VariableFacts& facts, const std::string& text,
                          const std::string& language) {
  const CDDType& type = *facts.type;
  const auto none = [&](const std::string& shown) {
    refuse(facts, "{0} is none of {1}", {shown, enumeratorList(type, language)});
  };
  if (looksLikeInteger(text)) {
    const long long value = parseIntegerText(text, true);
    for (int i = 0; i < type.enumerators().Count(); ++i) {
      if (type.enumerators().getItem(i).getValue() == value) return value;
    }
    none(text);
  }
  std::string wanted;
  try {
    wanted = folded(utf8ToWindows1252(text));
  } catch (const ValueSyntaxError&) {
    none(quotedText(text));
  }
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    if (namesText(e.getDescription(), wanted, language)) return e.getValue();
  }
  none(quotedText(text));
  return 0;
}

long long allBits(const CDDType& type) {
  long long bits = 0;
  for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
    bits |= type.bitEnumerators().getItem(i).getValue();
  }
  return bits;
}

void checkBits(const VariableFacts& facts, long long value, const std::string& shown,
               const std::string& language) {
  if ((value & ~allBits(*facts.type)) != 0) {
    refuse(facts, "{0} holds undefined bits; defined are {1}",
           {shown, bitList(*facts.type, language)});
  }
}

// A bit enumeration as a number or as names joined by '|'.
long long bitEnumeratedValue(const VariableFacts& facts, const std::string& text,
                             const std::string& language) {
  const CDDType& type = *facts.type;
  if (looksLikeInteger(text)) {
    const long long value = parseIntegerText(text, false);
    checkBits(facts, value, text, language);
    return value;
  }
  long long value = 0;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('|', begin);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(begin, end - begin);
    bool found = false;
    std::string wanted;
    try {
      wanted = folded(utf8ToWindows1252(part));
    } catch (const ValueSyntaxError&) {
    }
    for (int i = 0; i < type.bitEnumerators().Count() && !found; ++i) {
      const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
      if (!wanted.empty() && namesText(b.getDescription(), wanted, language)) {
        value |= b.getValue();
        found = true;
      }
    }
    if (!found) refuse(facts, "{0} is none of {1}", {quotedText(part), bitList(type, language)});
    begin = end + 1;
  }
  return value;
}

// The value a session starts with (the module's default, or 0 where it gives
// none) is a value of the variable whatever its type says (a signed byte
// defaulting to 136, an enumeration without default): the host must be able
// to keep what it started with.
bool isStartingValue(const CDDType& type, long long value) {
  const std::optional<CDDCommonVariant>& fallback = type.getDefaultValue();
  if (!fallback) return value == 0;
  return (fallback->getType() == CDDCommonVariant::Int ||
          fallback->getType() == CDDCommonVariant::Long) &&
         fallback->getLong() == value;
}

CDDCommonVariant checkedInteger(const VariableFacts& facts, long long value,
                                const std::string& shown, const std::string& language) {
  const CDDType& type = *facts.type;
  const auto [low, high] = sizeBounds(type);
  if (value < low || value > high) {
    refuse(facts, "{0} is outside {1}", {shown, std::to_string(low) + ".." + std::to_string(high)});
  }
  if (type.getType() == DDTYPE_ENUMERATED && type.enumerators().Count() > 0) {
    bool listed = false;
    for (int i = 0; i < type.enumerators().Count(); ++i) {
      listed = listed || type.enumerators().getItem(i).getValue() == value;
    }
    if (!listed) refuse(facts, "{0} is none of {1}", {shown, enumeratorList(type, language)});
  }
  if (type.getType() == DDTYPE_BIT_ENUMERATED && type.bitEnumerators().Count() > 0) {
    checkBits(facts, value, shown, language);
  }
  checkRanges(facts, static_cast<double>(value), shown);
  return integerVariant(value);
}

CDDCommonVariant checkedReal(const VariableFacts& facts, double value, const std::string& shown) {
  if (!std::isfinite(value)) refuse(facts, "{0} is no finite number", {shown});
  if (facts.type->getType() == DDTYPE_FLOAT && std::fabs(value) > FLT_MAX) {
    refuse(facts, "{0} is outside the range of a 4-byte float", {shown});
  }
  checkRanges(facts, value, shown);
  return CDDCommonVariant(value);
}

CDDCommonVariant checkedText(const VariableFacts& facts, const std::string& bytes1252) {
  if (bytes1252.find('\0') != std::string::npos) refuse(facts, "the text holds a NUL character");
  const std::optional<int> size = facts.type->getSize();
  if (size && static_cast<int>(bytes1252.size()) > *size) {
    refuse(facts, "the text is {0} characters long, at most {1} are allowed",
           {std::to_string(bytes1252.size()), std::to_string(*size)});
  }
  return CDDCommonVariant(CStrPP(bytes1252));
}

}  // namespace

CDDCommonVariant checkedValueFromText(Session& session, const ItemEntry& variable,
                                      const std::string& text, const std::string& language) {
  const VariableFacts facts = factsOf(session, variable, language);
  if (facts.type == nullptr) refuse(facts, "the module gives it no type");
  const int kind = facts.type->getType();
  try {
    switch (kind) {
      case DDTYPE_FLOAT:
      case DDTYPE_DOUBLE:
        return checkedReal(facts, parseRealText(text), text);
      case DDTYPE_ASCII:
        return checkedText(facts, utf8ToWindows1252(text));
      case DDTYPE_ENUMERATED:
        if (facts.type->enumerators().Count() == 0) break;
        return checkedInteger(facts, enumeratedValue(facts, text, language), text, language);
      case DDTYPE_BIT_ENUMERATED:
        if (facts.type->bitEnumerators().Count() == 0) break;
        return checkedInteger(facts, bitEnumeratedValue(facts, text, language), text, language);
      default:
        break;
    }
    // A negative number for an unsigned type is answered with its range.
    const bool negative = !text.empty() && text[0] == '-' && looksLikeInteger(text) &&
                          parseIntegerText(text, true) < 0;
    const bool allowSign = kind == DDTYPE_INTEGER || negative;
    return checkedInteger(facts, parseIntegerText(text, allowSign), text, language);
  } catch (const ValueSyntaxError& e) {
    refuse(facts, e.pattern().c_str(), e.args());
  }
}

CDDCommonVariant checkedValue(Session& session, const ItemEntry& variable,
                              const CDDCommonVariant& value) {
  const VariableFacts facts = factsOf(session, variable);
  if (facts.type == nullptr) return value;
  const int kind = facts.type->getType();
  const std::string shown = formatValue(value);
  using T = CDDCommonVariant::Type;
  const T given = value.getType();
  if (kind == DDTYPE_ASCII) {
    if (given != T::String) refuse(facts, "takes a text, not {0}", {shown});
    return checkedText(facts, value.getString().bytes());
  }
  if (kind == DDTYPE_FLOAT || kind == DDTYPE_DOUBLE) {
    if (given != T::Double && given != T::Int && given != T::Long) {
      refuse(facts, "takes a number, not {0}", {shown});
    }
    return checkedReal(facts, value.getDouble(), shown);
  }
  if (isIntegerKind(kind)) {
    if (given != T::Int && given != T::Long) refuse(facts, "takes an integer, not {0}", {shown});
    // What the host saved from its start it must be able to load again.
    if (isStartingValue(*facts.type, value.getLong())) return value;
    return checkedInteger(facts, value.getLong(), shown, "en");
  }
  return value;
}

}  // namespace host
