/*
 * Parses what a person types into integers, reals and Windows-1252 bytes, reporting each problem
 * as a ValueSyntaxError whose pattern and arguments callers put into their own refusal. Integers
 * are decimal or 0x hex with an optional sign and are gathered as an unsigned 64-bit magnitude
 * before the sign is applied. Reals must pass a strict decimal grammar before from_chars converts
 * them. UTF-8 is decoded under the well-formed sequence rules, and each code point is mapped to
 * its Windows-1252 byte.
 */
#include "host/core/value_parse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace host {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void notAnInteger(const std::string& text, bool allowSign) {
  throw ValueSyntaxError(allowSign ? "'{0}' is no integer (decimal or 0x hex)"
                                   : "'{0}' is no unsigned integer (decimal or 0x hex)",
                         {text});
}

// Windows-1252 positions 0x80..0x9F; 0 marks the five it leaves undefined,
// which take the code point of the same number (U+0081 ...).
constexpr std::array<char32_t, 32> kHighPositions = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and in 0xA0..0xFF keep their own number. Others are searched in the
// table, where a zero entry at index k stands for code point 0x80 + k itself. Anything else gives
// -1.
int windows1252ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t k = 0; k < kHighPositions.size(); ++k) {
    const char32_t own = kHighPositions[k] != 0 ? kHighPositions[k] : 0x80 + k;
    if (own == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

[[noreturn]] void badUtf8(size_t at) {
  throw ValueSyntaxError("the text is no valid UTF-8 (at byte {0})", {std::to_string(at + 1)});
}

// The accepted range of the second byte for each lead byte, which rules out
// overlong forms and surrogates (the well-formed table of UTF-8).
struct LeadRule {
  // Length 0 marks a byte that cannot start a sequence: continuation bytes, 0xC0, 0xC1 and 0xF5
  // and above.
  int length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

LeadRule leadRule(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

// The sign comes first and is refused when allowSign is false; then comes an optional 0x or 0X
// prefix. An empty digit string, as in "", "-" or "0x", is no integer.
long long parseIntegerText(const std::string& text, bool allowSign) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (!allowSign) notAnInteger(text, allowSign);
    negative = text[pos] == '-';
    ++pos;
  }
  // OR-ing 0x20 accepts both 'x' and 'X'.
  const bool hex = text.size() > pos + 1 && text[pos] == '0' && (text[pos + 1] | 0x20) == 'x';
  if (hex) pos += 2;
  if (pos == text.size()) notAnInteger(text, allowSign);
  // Magnitude up to 2^64 - 1, then the sign.
  std::uint64_t magnitude = 0;
  const std::uint64_t base = hex ? 16 : 10;
  for (; pos < text.size(); ++pos) {
    const int digit = hex ? hexDigit(text[pos]) : (isDigit(text[pos]) ? text[pos] - '0' : -1);
    if (digit < 0) notAnInteger(text, allowSign);
    // Tested before multiplying, so the magnitude never wraps: magnitude * base + digit must stay
    // at most UINT64_MAX.
    if (magnitude > (UINT64_MAX - static_cast<std::uint64_t>(digit)) / base) {
      throw ValueSyntaxError("'{0}' is too large", {text});
    }
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
  }
  if (negative) {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
      throw ValueSyntaxError("'{0}' is too large", {text});
    }
    // A negative magnitude may reach 2^63, which is INT64_MIN and cannot be negated from a
    // positive long long. "-9223372036854775808" thus returns INT64_MIN, while
    // "9223372036854775808" is too large.
    return magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1
               ? INT64_MIN
               : -static_cast<long long>(magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
    throw ValueSyntaxError("'{0}' is too large", {text});
  }
  return static_cast<long long>(magnitude);
}

// A sign is accepted, so "-5" and "+0x10" both look like integers; callers use this to tell
// numbers from names.
bool looksLikeInteger(const std::string& text) {
  try {
    parseIntegerText(text, true);
    return true;
  } catch (const ValueSyntaxError&) {
    return false;
  }
}

double parseRealText(const std::string& text) {
  // The grammar first: from_chars alone would take "inf", "nan" and hex.
  size_t pos = 0;
  const auto digits = [&] {
    const size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos - start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  // Digits on both sides of the point are counted together, so ".5" and "5." pass but "." alone
  // does not.
  size_t mantissa = digits();
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    mantissa += digits();
  }
  bool wellFormed = mantissa > 0;
  if (wellFormed && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    wellFormed = digits() > 0;
  }
  if (!wellFormed || pos != text.size()) {
    throw ValueSyntaxError("'{0}' is no number", {text});
  }
  // A leading '+' is skipped before from_chars. The text cannot be empty here, because the grammar
  // needs a digit.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  double value = 0.0;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // A value beyond the range of double, such as "1e400", is refused here as no finite number.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw ValueSyntaxError("'{0}' is no finite number", {text});
  }
  return value;
}

std::string utf8ToWindows1252(const std::string& text) {
  // Plain ASCII (most names and values) is the same bytes in both.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; })) {
    return text;
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // A NUL is refused even where it is valid UTF-8, so no converted text holds one.
    if (lead == 0) throw ValueSyntaxError("the text holds a NUL character", {});
    char32_t cp = lead;
    size_t length = 1;
    if (lead >= 0x80) {
      const LeadRule rule = leadRule(lead);
      // The whole sequence must fit inside the text before any of its bytes are read.
      if (rule.length == 0 || i + static_cast<size_t>(rule.length) > text.size()) badUtf8(i);
      const unsigned char second = static_cast<unsigned char>(text[i + 1]);
      if (second < rule.secondLow || second > rule.secondHigh) badUtf8(i);
      // 0x7F >> length keeps the lead byte's payload bits: 5 for length 2, 4 for length 3 and 3
      // for length 4.
      cp = lead & (0x7F >> rule.length);
      for (int k = 1; k < rule.length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) badUtf8(i);
        cp = (cp << 6) | (next & 0x3F);
      }
      length = static_cast<size_t>(rule.length);
    }
    const int byte = windows1252ByteOf(cp);
    if (byte < 0) {
      char code[16];
      // Names the code point as U+ followed by at least four uppercase hex digits.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      throw ValueSyntaxError("the text holds {0}, which Windows-1252 lacks", {code});
    }
    out += static_cast<char>(byte);
    i += length;
  }
  return out;
}

}  // namespace host
