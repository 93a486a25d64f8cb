// The one parser for numbers and texts that enter the host, from the command
// line and from files alike. Its rules are written down in docs/ddhost.md:
//  - integers: decimal ("5672", leading zeros are still decimal) or 0x hex
//    ("0x1628"); a sign only where the caller allows one; no octal, no
//    blanks, nothing after the number;
//  - reals: decimal with an optional fraction and exponent, finite;
//  - texts: strict UTF-8 (no overlong forms, no surrogates, no NUL) holding
//    only characters Windows-1252 has, converted to Windows-1252 bytes.
// Every function throws ValueSyntaxError with a short reason.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class ValueSyntaxError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A decimal or 0x-hex integer, at most 64 bits wide. `allowSign` permits a
// leading '+' or '-'.
long long parseIntegerText(const std::string& text, bool allowSign);

// A finite decimal real ("0.5", "-1e3", "7").
double parseRealText(const std::string& text);

// Strict UTF-8 to Windows-1252.
std::string utf8ToWindows1252(const std::string& text);

// True when the text is a number as parseIntegerText takes it (with a sign).
bool looksLikeInteger(const std::string& text);

}  // namespace host
