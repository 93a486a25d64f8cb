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
#include <vector>

#include "host/core/host_words.h"

namespace host {

// what() is the English reason; the pattern and its arguments let a caller
// say it in another language (host_words.h).
class ValueSyntaxError : public std::invalid_argument {
 public:
  ValueSyntaxError(std::string pattern, std::vector<std::string> args)
      : std::invalid_argument(fillPlaces(pattern, args)),
        pattern_(std::move(pattern)),
        args_(std::move(args)) {}
  const std::string& pattern() const { return pattern_; }
  const std::vector<std::string>& args() const { return args_; }

 private:
  std::string pattern_;
  std::vector<std::string> args_;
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
