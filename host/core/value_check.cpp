/*
 * Turns a typed-in text, or a variant that arrives already typed, into the value the store holds
 * for a variable, and refuses anything else with a one-line UsageError. Both entries first fetch
 * VariableFacts from the session's calculated copy of the variable. They then dispatch on the
 * type's kind to checkedReal, checkedText or checkedInteger. An integer is first tested against
 * the bounds its size sets, and only under ValueCheck::Allowed against enumerators, defined bits
 * and ranges. The NotAllowed reasons are shared with notAllowedReason, which only marks a held
 * value instead of refusing it, and typedDefault reuses the same representability rule for module
 * defaults.
 */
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
#include "host/core/unsigned_long.h"
#include "host/core/value_parse.h"

namespace host {

namespace {

// What the module says of a variable now: its type as calculated at the
// current values (ranges and choices may depend on them).
struct VariableFacts {
  const ItemEntry* variable = nullptr;    // its name for messages
  std::string language = "en";            // of the reason after the name
  std::shared_ptr<CDDObject> calculated;  // shared with the session's copy
  // Stays null when the calculated object does not cast to a variable; each public entry tests it
  // before use.
  const CDDType* type = nullptr;
};

// Throws for any item not of variable kind before asking the session. The language defaults to
// English, so the refusals for typed values come in English.
VariableFacts factsOf(Session& session, const ItemEntry& variable,
                      const std::string& language = "en") {
  VariableFacts facts;
  facts.variable = &variable;
  facts.language = language;
  if (variable.kindCode != DDKIND_VARIABLE) {
    throw UsageError("'" + cp1252ToUtf8(variable.name) + "' is no variable of this device");
  }
  // Looking the attributes up is the host's own business, not a call to log.
  Trace::Suspend quiet(session.trace());
  const CDDVariable* asVariable =
      session.calculatedForReading(variable, facts.calculated).CastToVariable();
  if (asVariable != nullptr) facts.type = asVariable->getTypeInfo();
  return facts;
}

// The refusal names the variable as the caller knows it; the reason after it
// is said in the chosen language (`pattern` is the English form).
[[noreturn]] void refuse(const VariableFacts& facts, const char* pattern,
                         const std::vector<std::string>& args = {}) {
  throw UsageError(cp1252ToUtf8(facts.variable->name) + ": " +
                   hostWord(facts.language, pattern, args));
}

// A value as a refusal names it: the text the user gave, or a held value
// formatted only when a refusal needs it.
class Shown {
 public:
  // Holds only a pointer, so the text or variant must outlive it; every use here converts it
  // within the same call that built it.
  Shown(const std::string& text) : text_(&text) {}  // NOLINT: a text is its own form
  explicit Shown(const CDDCommonVariant& value) : value_(&value) {}
  operator std::string() const {  // NOLINT: used where the text is wanted
    return text_ != nullptr ? *text_ : formatValue(*value_);
  }

 private:
  const std::string* text_ = nullptr;
  const CDDCommonVariant* value_ = nullptr;
};

// These kinds all go through checkedInteger; isUnsignedFourBytes uses the same list without
// DDTYPE_INTEGER.
bool isIntegerKind(int type) {
  return type == DDTYPE_INTEGER || type == DDTYPE_UNSIGNED || type == DDTYPE_ENUMERATED ||
         type == DDTYPE_BIT_ENUMERATED || type == DDTYPE_INDEX;
}

// The bounds the type's size and signedness put on an integer.
std::pair<long long, long long> sizeBounds(const CDDType& type) {
  // Example: a 2-byte signed type gives -32768..32767 and a 1-byte unsigned type gives 0..255. No
  // size, or more than 4 bytes, counts as 4, so the widest result is 0..4294967295 and the 1LL
  // shifts stay in range.
  const int bytes = std::clamp(type.getSize().value_or(4), 1, 4);
  const int bits = bytes * 8;
  if (type.getType() == DDTYPE_INTEGER) {
    return {-(1LL << (bits - 1)), (1LL << (bits - 1)) - 1};
  }
  return {0, (1LL << bits) - 1};
}

// A signed type holds the unsigned bit patterns of its size too: a byte
// 0x88 given as 136 is the signed byte -120.
std::optional<long long> representedInteger(const CDDType& type, long long value) {
  const auto [low, high] = sizeBounds(type);
  if (value >= low && value <= high) return value;
  // Example for a signed byte: the bounds are -128..127, so 136 lies above high and at most 255,
  // and yields 136 - 256 = -120. Values 256 or -129 yield nothing. Unsigned types accept only
  // their own bounds.
  if (type.getType() == DDTYPE_INTEGER && value > high && value <= 2 * high + 1) {
    return value - 2 * (high + 1);
  }
  return std::nullopt;
}

std::string quotedText(const std::string& utf8) {
  return "'" + utf8 + "'";
}

// The ranges 0..highest range number, each "min..max".
struct Range {
  // Either bound may be missing; outsideRanges then leaves that side open.
  std::optional<CDDCommonVariant> min;
  std::optional<CDDCommonVariant> max;
};

// A range number with neither a min nor a max is skipped. When the type gives no highest range
// number, there are no ranges at all.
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

// Case-insensitive in Windows-1252: ASCII and the Latin-1 letters.
std::string folded(std::string bytes) {
  // Adds 0x20 to each uppercase byte in these blocks; 0xD7 is left as it is, and all other bytes
  // pass unchanged.
  for (char& c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
      c = static_cast<char>(u + 0x20);
    }
  }
  return bytes;
}

// The wanted text must already be folded Windows-1252. It matches the description in the chosen
// language or else its English text, so English names work whatever the language.
bool namesText(const CStrPP& description, const std::string& folded1252,
               const std::string& language) {
  return folded(pickLanguage(description.bytes(), language)) == folded1252 ||
         folded(pickLanguage(description.bytes(), "en")) == folded1252;
}

// An enumerator's number as the type means it (see unsignedFourByteNumber).
long long enumeratorNumber(const CDDType& type, long value) {
  // Comparisons with parsed text stay consistent: on a 4-byte unsigned type, a stored -1 compares
  // as 4294967295.
  return isUnsignedFourBytes(type) ? unsignedFourByteNumber(value) : value;
}

std::string hexBit(long value) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << value;
  return s.str();
}

// Builds "Description (number), ..." for refusals; an empty enumeration gives an empty text.
std::string enumeratorList(const CDDType& type, const std::string& language) {
  std::string list;
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    list += (i ? ", " : "") + displayText(e.getDescription().bytes(), language) + " (" +
            std::to_string(enumeratorNumber(type, e.getValue())) + ")";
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

// The OR of all bit enumerator values: the mask of defined bits.
long long allBits(const CDDType& type) {
  long long bits = 0;
  for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
    bits |= enumeratorNumber(type, type.bitEnumerators().getItem(i).getValue());
  }
  return bits;
}

// A linear search over the enumerators, each number read through enumeratorNumber.
bool isEnumerator(const CDDType& type, long long value) {
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    if (enumeratorNumber(type, type.enumerators().getItem(i).getValue()) == value) return true;
  }
  return false;
}

// Why a representable value is not allowed. Each kind's texts are composed
// here and nowhere else: the short mark shown beside a kept value and the
// line that refuses an entered one.
struct NotAllowed {
  enum Kind { NotFinite, OutsideRanges, NotEnumerator, UndefinedBits } kind;
  std::string ranges;  // "0..1500, 2000..3000" for OutsideRanges

  // The short English form kept beside a stored value; ranges is only filled for OutsideRanges.
  std::string mark() const {
    switch (kind) {
      case NotFinite:
        return "no finite number";
      case OutsideRanges:
        return "outside " + ranges;
      case NotEnumerator:
        return "not in the enumeration";
      case UndefinedBits:
        return "holds undefined bits";
    }
    return {};
  }

  // Unlike mark, lists the allowed enumerators or bits in the given language. Each branch throws,
  // so no case falls into the next one.
  [[noreturn]] void refuse(const VariableFacts& facts, const std::string& shown,
                           const CDDType& type, const std::string& language) const {
    switch (kind) {
      case NotFinite:
        host::refuse(facts, "{0} is no finite number", {shown});
      case OutsideRanges:
        host::refuse(facts, "{0} is outside {1}", {shown, ranges});
      case NotEnumerator:
        host::refuse(facts, "{0} is none of {1}", {shown, enumeratorList(type, language)});
      case UndefinedBits:
        host::refuse(facts, "{0} holds undefined bits; defined are {1}",
                     {shown, bitList(type, language)});
    }
    // Reached only for a kind outside the four above; it keeps the function from returning.
    host::refuse(facts, "{0} is none of {1}", {shown, ""});
  }
};

// The value is allowed when any one range holds it, and the text is built only while ranges fail.
// Example: ranges 0..1500 and 2000..3000 refuse 1800 as "outside 0..1500, 2000..3000". An open
// bound prints as nothing, as in "..100".
std::optional<NotAllowed> outsideRanges(const CDDType& type, double value) {
  const std::vector<Range> ranges = rangesOf(type);
  if (ranges.empty()) return std::nullopt;
  std::string allowed;
  for (const Range& r : ranges) {
    if ((!r.min || value >= r.min->getDouble()) && (!r.max || value <= r.max->getDouble())) {
      return std::nullopt;
    }
    allowed += (allowed.empty() ? "" : ", ") + (r.min ? formatValue(*r.min) : std::string()) +
               ".." + (r.max ? formatValue(*r.max) : std::string());
  }
  return NotAllowed{NotAllowed::OutsideRanges, allowed};
}

// The enumerator and bit tests return without testing ranges. An enumeration or bit enumeration
// with no entries skips its own test and goes to the ranges.
std::optional<NotAllowed> integerNotAllowed(const CDDType& type, long long value) {
  if (type.getType() == DDTYPE_ENUMERATED && type.enumerators().Count() > 0 &&
      !isEnumerator(type, value)) {
    return NotAllowed{NotAllowed::NotEnumerator, {}};
  }
  // Example: with bits 0x1 and 0x4 defined, the mask is 0x5, so 0x6 holds the undefined bit 0x2.
  if (type.getType() == DDTYPE_BIT_ENUMERATED && type.bitEnumerators().Count() > 0 &&
      (value & ~allBits(type)) != 0) {
    return NotAllowed{NotAllowed::UndefinedBits, {}};
  }
  return outsideRanges(type, static_cast<double>(value));
}

std::optional<NotAllowed> realNotAllowed(const CDDType& type, double value) {
  // A NaN or an infinity gets its own reason instead of being compared with ranges.
  if (!std::isfinite(value)) return NotAllowed{NotAllowed::NotFinite, {}};
  return outsideRanges(type, value);
}

// What a value of the store is not, by the type's kind; texts are allowed
// whenever the type holds them.
std::optional<NotAllowed> valueNotAllowed(const CDDType& type, const CDDCommonVariant& value) {
  using T = CDDCommonVariant::Type;
  const int kind = type.getType();
  // A real type judges Int and Long variants as doubles, while an integer type judges only Int and
  // Long. Any other pairing, such as a text in a numeric type, is not judged here and counts as
  // allowed.
  if ((kind == DDTYPE_FLOAT || kind == DDTYPE_DOUBLE) &&
      (value.getType() == T::Double || value.getType() == T::Int || value.getType() == T::Long)) {
    return realNotAllowed(type, value.getDouble());
  }
  if (isIntegerKind(kind) && (value.getType() == T::Int || value.getType() == T::Long)) {
    return integerNotAllowed(type, heldWholeNumber(value, isUnsignedFourBytes(type)));
  }
  return std::nullopt;
}

// An enumerator's number (any number the type holds, for a representable
// value) or its text.
long long enumeratedValue(const VariableFacts& facts, const std::string& text,
                          const std::string& language) {
  // A number is returned here without a test, since checkedInteger tests it next. A name is
  // converted to Windows-1252 and folded, then matched against the enumerators in order, and the
  // first match wins. Text that cannot be converted, or that matches none, is refused with the
  // list of enumerators.
  const CDDType& type = *facts.type;
  // Never returns, since NotAllowed::refuse always throws.
  const auto none = [&](const std::string& shown) {
    NotAllowed{NotAllowed::NotEnumerator, {}}.refuse(facts, shown, type, language);
  };
  if (looksLikeInteger(text)) return parseIntegerText(text, true);
  std::string wanted;
  try {
    wanted = folded(utf8ToWindows1252(text));
  } catch (const ValueSyntaxError&) {
    none(quotedText(text));
  }
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    if (namesText(e.getDescription(), wanted, language))
      return enumeratorNumber(type, e.getValue());
  }
  none(quotedText(text));
  // Not reached, because none always throws; it keeps every path returning.
  return 0;
}

// A bit enumeration as a number or as names joined by '|'.
long long bitEnumeratedValue(const VariableFacts& facts, const std::string& text,
                             const std::string& language) {
  // Splits the text at each '|' and ORs the matched bits. A number is taken whole but must be
  // unsigned. Example: "Low|High", with Low 0x1 and High 0x4, gives 5.
  const CDDType& type = *facts.type;
  if (looksLikeInteger(text)) return parseIntegerText(text, false);
  long long value = 0;
  size_t begin = 0;
  // The loop condition uses <= so the part after the last '|' is read too. An empty text, "A||B"
  // or a trailing '|' each give an empty part, which matches nothing and is refused.
  while (begin <= text.size()) {
    size_t end = text.find('|', begin);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(begin, end - begin);
    bool found = false;
    std::string wanted;
    // A part that is not valid Windows-1252 leaves wanted empty, so it matches nothing and is
    // refused below with the part quoted.
    try {
      wanted = folded(utf8ToWindows1252(part));
    } catch (const ValueSyntaxError&) {
    }
    for (int i = 0; i < type.bitEnumerators().Count() && !found; ++i) {
      const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
      if (!wanted.empty() && namesText(b.getDescription(), wanted, language)) {
        value |= enumeratorNumber(type, b.getValue());
        found = true;
      }
    }
    if (!found) refuse(facts, "{0} is none of {1}", {quotedText(part), bitList(type, language)});
    begin = end + 1;
  }
  return value;
}

// Representable: the value only has to fit the size, and a signed type also accepts its unsigned
// bit pattern, which is stored as reinterpreted. Allowed: the value must lie within the size
// bounds as given, so 136 for a signed byte is refused; it must then pass integerNotAllowed.
CDDCommonVariant checkedInteger(const VariableFacts& facts, long long value, const Shown& shown,
                                const std::string& language, ValueCheck check) {
  const CDDType& type = *facts.type;
  const auto [low, high] = sizeBounds(type);
  if (check == ValueCheck::Representable) {
    const std::optional<long long> held = representedInteger(type, value);
    if (!held) {
      refuse(facts, "{0} does not fit the type ({1})",
             {shown, std::to_string(low) + ".." + std::to_string(high)});
    }
    return wholeNumberVariant(*held);
  }
  if (value < low || value > high) {
    refuse(facts, "{0} is outside {1}", {shown, std::to_string(low) + ".." + std::to_string(high)});
  }
  if (const auto why = integerNotAllowed(type, value)) {
    why->refuse(facts, shown, type, language);
  }
  return wholeNumberVariant(value);
}

CDDCommonVariant checkedReal(const VariableFacts& facts, double value, const Shown& shown,
                             ValueCheck check) {
  // Only a float type is limited to FLT_MAX in magnitude. Infinities are tested only under the
  // allowed check, so a typed infinity can pass the representable one.
  if (facts.type->getType() == DDTYPE_FLOAT && std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    refuse(facts, "{0} is outside the range of a 4-byte float", {shown});
  }
  if (check == ValueCheck::Allowed) {
    if (const auto why = realNotAllowed(*facts.type, value)) {
      why->refuse(facts, shown, *facts.type, facts.language);
    }
  }
  return CDDCommonVariant(value);
}

// Takes Windows-1252 bytes, so the limit counts one byte per character. Example: size 8 refuses a
// 9-byte text; no size from the module means no length limit.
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

// Real and text kinds parse in their own way, and enumerated and bit enumerated kinds with entries
// also accept names. Every other kind, including an enumeration without entries, falls through to
// plain integer parsing. Syntax errors from the parsers become refusals naming the variable.
CDDCommonVariant checkedValueFromText(Session& session, const ItemEntry& variable,
                                      const std::string& text, const std::string& language,
                                      ValueCheck check) {
  const VariableFacts facts = factsOf(session, variable, language);
  // Refused here, whereas checkedValue hands the value back unchanged when there is no type.
  if (facts.type == nullptr) refuse(facts, "the module gives it no type");
  const int kind = facts.type->getType();
  try {
    switch (kind) {
      case DDTYPE_FLOAT:
      case DDTYPE_DOUBLE:
        return checkedReal(facts, parseRealText(text), text, check);
      case DDTYPE_ASCII:
        return checkedText(facts, utf8ToWindows1252(text));
      case DDTYPE_ENUMERATED:
        // With no enumerators only numbers are possible, so the plain integer path below takes
        // them.
        if (facts.type->enumerators().Count() == 0) break;
        return checkedInteger(facts, enumeratedValue(facts, text, language), text, language, check);
      case DDTYPE_BIT_ENUMERATED:
        if (facts.type->bitEnumerators().Count() == 0) break;
        return checkedInteger(facts, bitEnumeratedValue(facts, text, language), text, language,
                              check);
      default:
        break;
    }
    // A negative number for an unsigned type is answered with its range.
    const bool negative = !text.empty() && text[0] == '-' && looksLikeInteger(text) &&
                          parseIntegerText(text, true) < 0;
    // Example: for an unsigned type, "-5" parses as negative, so the sign is accepted and the
    // answer is a range refusal rather than a syntax error. "-0" is not negative and is refused as
    // no unsigned integer.
    const bool allowSign = kind == DDTYPE_INTEGER || negative;
    return checkedInteger(facts, parseIntegerText(text, allowSign), text, language, check);
  } catch (const ValueSyntaxError& e) {
    // The parser's pattern and arguments are said in the chosen language after the variable's
    // name.
    refuse(facts, e.pattern().c_str(), e.args());
  }
}

// A variant whose type does not suit the kind is refused. For an integer kind, a Long is read as a
// bit pattern on 4-byte unsigned types. Kinds other than text, real and integer come back
// unchanged, and so does every value when the module gives no type.
CDDCommonVariant checkedValue(Session& session, const ItemEntry& variable,
                              const CDDCommonVariant& value, ValueCheck check) {
  const VariableFacts facts = factsOf(session, variable);
  if (facts.type == nullptr) return value;
  const int kind = facts.type->getType();
  const Shown shown(value);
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
    return checkedReal(facts, value.getDouble(), shown, check);
  }
  if (isIntegerKind(kind)) {
    if (given != T::Int && given != T::Long) refuse(facts, "takes an integer, not {0}", {shown});
    const long long number = heldWholeNumber(value, isUnsignedFourBytes(*facts.type));
    // English, matching the English refusals of facts.language here.
    return checkedInteger(facts, number, shown, "en", check);
  }
  return value;
}

std::optional<std::string> notAllowedReason(Session& session, const ItemEntry& variable,
                                            const CDDCommonVariant& value) {
  // Tested before factsOf, which would throw for an item that is no variable.
  if (variable.kindCode != DDKIND_VARIABLE) return std::nullopt;
  const VariableFacts facts = factsOf(session, variable);
  return notAllowedReason(facts.type, value);
}

std::optional<std::string> notAllowedReason(const CDDType* type, const CDDCommonVariant& value) {
  if (type == nullptr) return std::nullopt;
  if (const auto why = valueNotAllowed(*type, value)) return why->mark();
  return std::nullopt;
}

// Both the item and its stored value must exist; if either is missing the result is nothing, not
// an error.
std::optional<std::string> notAllowedReason(Session& session, const std::string& name) {
  const ItemEntry* item = session.find(name);
  const CDDCommonVariant* value = session.values().find(name);
  if (item == nullptr || value == nullptr) return std::nullopt;
  return notAllowedReason(session, *item, *value);
}

std::string markedValue(const std::string& shown, const std::optional<std::string>& reason) {
  return reason ? shown + " (" + *reason + ")" : shown;
}

// Non-integer kinds and non-numeric defaults come back as given. So does an integer default the
// size cannot hold at all: it is kept, not refused. Example: a 4-byte unsigned default held as
// Long -1 is read as 4294967295, which fits, and wholeNumberVariant turns it back into the store's
// form.
std::optional<CDDCommonVariant> typedDefault(const CDDType& type) {
  const std::optional<CDDCommonVariant>& given = type.getDefaultValue();
  if (!given) return std::nullopt;
  using T = CDDCommonVariant::Type;
  if (!isIntegerKind(type.getType()) ||
      (given->getType() != T::Int && given->getType() != T::Long)) {
    return given;
  }
  const std::optional<long long> held =
      representedInteger(type, heldWholeNumber(*given, isUnsignedFourBytes(type)));
  return held ? wholeNumberVariant(*held) : given;
}

}  // namespace host
