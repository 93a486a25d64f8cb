/*
 * Turns a variable's value, and the limits of its type, into readable UTF-8 text. Module strings
 * are held as Windows-1252 and converted on the way out. Enumerator and bit descriptions are
 * picked in the requested language, and units come from the variable. Each function takes the
 * variable together with one of its values, or the variable alone for its limits.
 */
#include "host/core/variable_text.h"

#include <cstdio>

#include "host/core/human_output.h"
#include "host/core/text.h"
#include "host/core/unsigned_long.h"

namespace host {

namespace {

std::string unitOf(const CDDVariable& variable) {
  const auto& unit = variable.getConstantUnit();
  // The leading space lets the result be appended straight to a number. The result is empty when
  // there is no unit or the unit has no bytes.
  return unit && !unit->bytes().empty() ? " " + cp1252ToUtf8(unit->bytes()) : std::string();
}

// Numbers as a person types them: no quotes, no trailing zeros.
std::string plainNumber(const CDDCommonVariant& value) {
  return formatValue(value);
}

std::string hexBits(long bits) {
  char buffer[16];
  // Only the low 32 bits are shown, so a bits value of -1 prints as 0xFFFFFFFF.
  std::snprintf(buffer, sizeof buffer, "0x%lX", static_cast<unsigned long>(bits) & 0xFFFFFFFFUL);
  return buffer;
}

}  // namespace

std::string shownValue(const CDDVariable& variable, const CDDCommonVariant& value,
                       const std::string& language) {
  std::string shown = formatValue(value);
  if (const CDDType* type = variable.getTypeInfo()) {
    if (value.getType() == CDDCommonVariant::Long && isUnsignedFourBytes(*type)) {
      shown = std::to_string(heldWholeNumber(value, true));
    }
    const long number = value.getLong();
    // An enumerator match returns its description alone, without the unit, and the first match
    // wins.
    for (int i = 0; i < type->enumerators().Count(); ++i) {
      const CDDEnumerator& e = type->enumerators().getItem(i);
      if (e.getValue() == number) return displayText(e.getDescription().bytes(), language);
    }
    std::string bits;
    for (int i = 0; i < type->bitEnumerators().Count(); ++i) {
      const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
      // A bit enumerator of value 0 stands for none set and matches only a zero number. Any other
      // needs all of its bits: with number 5, the bits 0x1 and 0x4 both match while 0x6 does not.
      const bool set = b.getValue() == 0 ? number == 0 : (number & b.getValue()) == b.getValue();
      if (set)
        bits += (bits.empty() ? "" : ", ") + displayText(b.getDescription().bytes(), language);
    }
    if (!bits.empty()) return bits;
  }
  // Reached only when no enumerator or bit matched: the number followed by its unit.
  return shown + unitOf(variable);
}

// Built in one string: a choice list of twenty enumerators is one of the
// table's longest cells.
std::string allowedValues(const CDDVariable& variable, const std::string& language) {
  const CDDType* type = variable.getTypeInfo();
  if (type == nullptr) return {};
  std::string text;
  const auto appendChoice = [&](const char* first, const std::string& description,
                                const std::string& number) {
    text += text.empty() ? first : ", ";
    appendCp1252AsUtf8(text, languageSection(description, language));
    text += " (";
    text += number;
    text += ')';
  };
  for (int i = 0; i < type->enumerators().Count(); ++i) {
    const CDDEnumerator& e = type->enumerators().getItem(i);
    appendChoice("", e.getDescription().bytes(), std::to_string(e.getValue()));
  }
  // Enumerators, when there are any, are the whole answer; bit choices and limits are not added to
  // them.
  if (!text.empty()) return text;
  for (int i = 0; i < type->bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = type->bitEnumerators().getItem(i);
    // Only the first bit choice gets the "bits " prefix, as in "bits Alarm (0x1), Warning (0x2)".
    appendChoice("bits ", b.getDescription().bytes(), hexBits(b.getValue()));
  }
  if (!text.empty()) return text;
  if (type->getType() == DDTYPE_ASCII && type->getSize()) {
    return "at most " + std::to_string(*type->getSize()) + " characters";
  }
  // Ranges are numbered from 0 up to the highest range number. With none given, that number is -1
  // and the loop adds nothing. A range missing its min or its max is skipped, and the unit follows
  // the last range once, as in "0..10, 20..30 Hz".
  const int ranges = type->getMaxRangeNo().value_or(-1);
  for (int range = 0; range <= ranges; ++range) {
    const auto min = type->getMinValues().find(range);
    const auto max = type->getMaxValues().find(range);
    if (min == type->getMinValues().end() || max == type->getMaxValues().end()) continue;
    text += (text.empty() ? "" : ", ") + plainNumber(min->second) + ".." + plainNumber(max->second);
  }
  return text.empty() ? text : text + unitOf(variable);
}

std::string valueWithMeaning(const CDDVariable& variable, const CDDCommonVariant& value,
                             const std::string& language) {
  const std::string number = formatValue(value);
  if (const CDDType* type = variable.getTypeInfo()) {
    for (int i = 0; i < type->enumerators().Count(); ++i) {
      const CDDEnumerator& e = type->enumerators().getItem(i);
      // Compared through getLong, the same number shownValue compares.
      if (e.getValue() == value.getLong()) {
        return number + " (" + displayText(e.getDescription().bytes(), language) + ")";
      }
    }
  }
  // Neither a unit nor bit descriptions are added here.
  return number;
}

}  // namespace host
