// Stand-in for the host's one value checker (host/core/value_check.h) while
// its implementation is still on its way: weak, so the core's own definition
// replaces it as soon as it is linked in. It checks what a page needs: the
// type, the size of texts, range 0 and the enumerators.
#include <cmath>
#include <stdexcept>

#include "host/core/errors.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

// Each byte is lowered on its own, through unsigned char so bytes above 127 are valid input; a
// character of several bytes is not folded as a whole.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Doubles go through to_string's six decimals, then trailing zeros are dropped and then a bare
// point: 2.500000 gives "2.5", 3.000000 gives "3", 0.000000 gives "0". Other types are shown by
// their long value.
std::string shown(const CDDCommonVariant& value) {
  if (value.getType() == CDDCommonVariant::Double) {
    std::string text = std::to_string(value.getDouble());
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return std::to_string(value.getLong());
}

// An enumerator's number from its number or its text.
std::optional<long> enumeratorOf(const CDDType& type, const std::string& text,
                                 const std::string& language) {
  // The text matches an enumerator by its number in decimal digits, or by its description,
  // ignoring case, in the given language or in English. The first match wins, so duplicate
  // descriptions resolve to the earlier enumerator.
  for (int i = 0; i < type.enumerators().Count(); ++i) {
    const CDDEnumerator& e = type.enumerators().getItem(i);
    const std::string& d = e.getDescription().bytes();
    if (std::to_string(e.getValue()) == text ||
        lowered(displayText(d, language)) == lowered(text) ||
        lowered(displayText(d, "en")) == lowered(text)) {
      return e.getValue();
    }
  }
  return std::nullopt;
}

}  // namespace

// The variable is calculated to get its current type, then checked by the first rule that applies:
// text size, enumerators, bit enumerators, range 0. A value that passes is returned unchanged;
// otherwise a UsageError names the variable.
__attribute__((weak)) CDDCommonVariant checkedValue(Session& session, const ItemEntry& variable,
                                                    const CDDCommonVariant& value) {
  const std::string name = cp1252ToUtf8(variable.name);
  std::unique_ptr<CDDObject> object = session.calculate(variable);
  const CDDVariable* v = object->CastToVariable();
  if (v == nullptr || v->getTypeInfo() == nullptr) throw UsageError(name + " is no variable");
  const CDDType& type = *v->getTypeInfo();
  if (type.getType() == DDTYPE_ASCII) {
    // A size of 0, or none, sets no limit. The length compared is the byte count of the stored
    // string.
    const size_t size = type.getSize().value_or(0);
    if (size > 0 && value.getString().bytes().size() > size) {
      throw UsageError(name + ": the text has " + std::to_string(value.getString().bytes().size()) +
                       " characters, at most " + std::to_string(size) + " fit");
    }
    return value;
  }
  // Any type with enumerators is checked against them alone, even ahead of the bit-enumerated
  // case. With enumerators 1, 2 and 5, the value 3 is refused.
  if (type.enumerators().Count() > 0) {
    for (int i = 0; i < type.enumerators().Count(); ++i) {
      if (type.enumerators().getItem(i).getValue() == value.getLong()) return value;
    }
    throw UsageError(name + ": " + shown(value) + " is none of its choices");
  }
  if (type.getType() == DDTYPE_BIT_ENUMERATED) {
    // The union of all bits forms the mask. With bits 1 and 4 the mask is 5: the value 6 is
    // refused because of bit 2, and 0 passes.
    long all = 0;
    for (int i = 0; i < type.bitEnumerators().Count(); ++i)
      all |= type.bitEnumerators().getItem(i).getValue();
    if ((value.getLong() & ~all) != 0) {
      throw UsageError(name + ": " + shown(value) + " sets bits it does not have");
    }
    return value;
  }
  const auto min = type.getMinValues().find(0);
  const auto max = type.getMaxValues().find(0);
  // The range is checked only when both bounds exist for index 0, inclusive and compared as
  // doubles; a one-sided range is not checked.
  if (min != type.getMinValues().end() && max != type.getMaxValues().end()) {
    const double number = value.getDouble();
    if (number < min->second.getDouble() || number > max->second.getDouble()) {
      throw UsageError(name + ": " + shown(value) + " is outside " + shown(min->second) + ".." +
                       shown(max->second));
    }
  }
  return value;
}

__attribute__((weak)) CDDCommonVariant checkedValueFromText(Session& session,
                                                            const ItemEntry& variable,
                                                            const std::string& text,
                                                            const std::string& language) {
  const std::string name = cp1252ToUtf8(variable.name);
  const int typeCode = session.variableTypeCode(variable);
  // An enumerated value may be given by number or by label. The number found then goes through the
  // full check.
  if (typeCode == DDTYPE_ENUMERATED) {
    std::unique_ptr<CDDObject> object = session.calculate(variable);
    if (const CDDVariable* v = object->CastToVariable(); v && v->getTypeInfo()) {
      if (auto number = enumeratorOf(*v->getTypeInfo(), text, language)) {
        return checkedValue(session, variable, CDDCommonVariant(static_cast<int>(*number)));
      }
      throw UsageError(name + ": '" + text + "' is none of its choices");
    }
  }
  // Other types, and an enumerated one whose calculation gives no type, are parsed for the type
  // code. A parse error becomes a UsageError prefixed with the variable's name, like the checker's
  // own messages.
  try {
    return checkedValue(session, variable, parseValue(text, typeCode));
  } catch (const std::invalid_argument& e) {
    throw UsageError(name + ": " + e.what());
  }
}

}  // namespace host
