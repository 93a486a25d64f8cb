/*
 * Builds the checks the server's request guard runs: a random session token and a comparison of
 * it, the host:port forms derived from the listen address that the Host and Origin headers are
 * matched against, and a strict UTF-8 check. Every function here is stateless and works only on
 * its arguments.
 */
#include "host/web/web_security.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace host::web {

std::string randomToken() {
  // Sixteen random bytes become the 32 hex digits of the token; if /dev/urandom cannot be opened
  // or read, std::random_device refills all sixteen.
  unsigned char bytes[16];
  std::ifstream source("/dev/urandom", std::ios::binary);
  if (!source.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string token;
  // Two hex digits plus the terminator that snprintf writes.
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    token += hex;
  }
  return token;
}

bool sameToken(const std::string& given, const std::string& expected) {
  // An empty expected token never matches, not even an empty given one, so an unset token cannot
  // open the API.
  if (given.size() != expected.size() || expected.empty()) return false;
  // Every byte pair is XORed into one accumulator with no early exit, so the time taken does not
  // depend on where the first difference lies.
  unsigned char difference = 0;
  for (size_t i = 0; i < given.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

bool isLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

std::vector<std::string> allowedAuthorities(const std::string& listenHost, int port) {
  const std::string suffix = ":" + std::to_string(port);
  std::vector<std::string> allowed;
  // A bare IPv6 address gets brackets, so "::1" with port 8765 gives "[::1]:8765"; an address
  // already in brackets is kept as it is.
  const bool v6 = listenHost.find(':') != std::string::npos && listenHost.front() != '[';
  allowed.push_back((v6 ? "[" + listenHost + "]" : listenHost) + suffix);
  if (isLoopback(listenHost) || listenHost == "0.0.0.0" || listenHost == "::") {
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) allowed.push_back(name + suffix);
  }
  return allowed;
}

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The first continuation byte's range rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    size_t length = 0;
    // For example, lead 0xE0 needs its next byte in 0xA0..0xBF, lead 0xED in 0x80..0x9F and lead
    // 0xF4 in 0x80..0x8F. Leads 0xC0, 0xC1 and 0xF5 or above, and a bare continuation byte, all
    // fall to the else branch.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text is refused before any of its continuation bytes
    // are read.
    if (i + length > text.size()) return false;
    if (byte(i + 1) < low || byte(i + 1) > high) return false;
    for (size_t k = 2; k < length; ++k)
      if ((byte(i + k) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

namespace {
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

bool hostAllowed(const std::string& hostHeader, const std::vector<std::string>& allowed) {
  // Only the header is lowered; the allowed entries are compared exactly as built, and because
  // each carries a port, a Host header without one never matches.
  return std::find(allowed.begin(), allowed.end(), lowered(hostHeader)) != allowed.end();
}

bool originAllowed(const std::string& origin, const std::vector<std::string>& allowed) {
  if (origin.empty()) return true;
  const std::string scheme = "http://";
  const std::string given = lowered(origin);
  if (given.rfind(scheme, 0) != 0) return false;
  return hostAllowed(given.substr(scheme.size()), allowed);
}

}  // namespace host::web
