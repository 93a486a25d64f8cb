/*
 * Scans a byte range [p_, end_) as JSON piece by piece: the caller asks for the token it expects
 * next, and each call skips whitespace and moves p_ past what it took. Anything it cannot take
 * throws JsonScan::NotTaken rather than giving a message. This includes escapes to surrogates,
 * ill-formed UTF-8, raw control bytes, non-finite reals and integers longer than 18 characters.
 * more() drives comma-separated lists: it consumes a comma and returns true, or consumes the
 * closing character and returns false.
 */
#include "host/core/json_scan.h"

#include <charconv>
#include <cmath>

namespace host {

namespace {

using NotTaken = JsonScan::NotTaken;

// A character of the Basic Multilingual Plane; surrogates are left to the
// document.
void appendUtf8(unsigned code, std::string& out) {
  if (code >= 0xD800 && code <= 0xDFFF) throw NotTaken{};
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Well-formed UTF-8 only (no overlong forms, surrogates or code points
// beyond U+10FFFF), as the document's parser takes it.
void strictUtf8(const std::string& text) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    size_t length = 1;
    // low and high bound the second byte. E0 needs at least A0 and F0 at least 90 to exclude
    // overlong forms, ED stops at 9F to exclude surrogates, and F4 stops at 8F to cap at U+10FFFF.
    // Lead bytes C0, C1, F5 and above, and lone continuation bytes, fall to the rejecting branch.
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      throw NotTaken{};
    }
    // A sequence cut off by the end of the text is refused.
    if (i + length > text.size()) throw NotTaken{};
    if (byte(i + 1) < low || byte(i + 1) > high) throw NotTaken{};
    for (size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) throw NotTaken{};
    }
    i += length;
  }
}

}  // namespace

void JsonScan::space() {
  while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

bool JsonScan::at(char c) {
  space();
  return p_ != end_ && *p_ == c;
}

void JsonScan::expect(char c) {
  if (!at(c)) throw NotTaken{};
  ++p_;
}

bool JsonScan::more(char closing) {
  if (at(',')) {
    ++p_;
    return true;
  }
  expect(closing);
  return false;
}

bool JsonScan::atEnd() {
  space();
  return p_ == end_;
}

std::string JsonScan::string() {
  expect('"');
  std::string out;
  bool wide = false;
  for (;;) {
    // The plain run up to the next quote, escape or control byte in one piece.
    const char* run = p_;
    // The run stops at bytes below 0x20, because JSON forbids raw control characters in strings;
    // reaching one throws at the check below.
    while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) {
      // Set only when a raw byte of 0x80 or above was copied, so pure ASCII strings skip the UTF-8
      // check at the end.
      wide = wide || static_cast<unsigned char>(*p_) >= 0x80;
      ++p_;
    }
    out.append(run, static_cast<size_t>(p_ - run));
    if (p_ == end_) throw NotTaken{};
    const char c = *p_++;
    if (c == '"') break;
    if (c != '\\' || p_ == end_) throw NotTaken{};  // a control byte, or a cut escape
    switch (*p_++) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u':
        appendUtf8(hex4(), out);
        break;
      default:
        throw NotTaken{};
    }
  }
  if (wide) strictUtf8(out);
  return out;
}

// Returns a view into the input, so it is valid only while the scanned text lives. A leading 0 is
// taken alone: "012" yields "0" and leaves "12". A lone "-", "1." and "1e" are refused, and
// `integer` turns false on a fraction or an exponent.
std::string_view JsonScan::number(bool& integer) {
  space();
  const char* start = p_;
  if (p_ != end_ && *p_ == '-') ++p_;
  if (p_ == end_ || *p_ < '0' || *p_ > '9') throw NotTaken{};
  if (*p_ == '0') {
    ++p_;
  } else {
    digits();
  }
  integer = true;
  if (p_ != end_ && *p_ == '.') {
    ++p_;
    if (digits() == 0) throw NotTaken{};
    integer = false;
  }
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (digits() == 0) throw NotTaken{};
    integer = false;
  }
  return {start, static_cast<size_t>(p_ - start)};
}

long long JsonScan::integer() {
  bool isInteger = false;
  const std::string_view token = number(isInteger);
  // At most 18 characters means at most 18 digits, which stays below the long long limit of about
  // 9.22e18, so the conversion cannot overflow; "-123" gives -123.
  if (!isInteger || token.size() > 18) throw NotTaken{};
  long long value = 0;
  std::from_chars(token.data(), token.data() + token.size(), value);
  return value;
}

double JsonScan::real() {
  bool isInteger = false;
  const std::string_view token = number(isInteger);
  // Integer tokens of up to 18 characters convert exactly as long long before becoming double.
  if (isInteger) {
    if (token.size() > 18) throw NotTaken{};
    long long value = 0;
    std::from_chars(token.data(), token.data() + token.size(), value);
    return static_cast<double>(value);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must convert. An out-of-range exponent such as 1e400 reports an error, and
  // isfinite refuses any infinite result.
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    throw NotTaken{};
  }
  return value;
}

bool JsonScan::boolean() {
  space();
  for (const std::string_view word : {std::string_view("true"), std::string_view("false")}) {
    if (static_cast<size_t>(end_ - p_) >= word.size() &&
        std::string_view(p_, word.size()) == word) {
      p_ += word.size();
      return word[0] == 't';
    }
  }
  throw NotTaken{};
}

size_t JsonScan::digits() {
  size_t count = 0;
  while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_, ++count;
  return count;
}

// Four hex digits in either case are required; "00e9" gives 0xE9. Fewer than four bytes left, or
// any other character, throws.
unsigned JsonScan::hex4() {
  if (end_ - p_ < 4) throw NotTaken{};
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = *p_++;
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      throw NotTaken{};
    }
  }
  return value;
}

}  // namespace host
