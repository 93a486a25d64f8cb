// The checks every request to `ddhost serve` passes before any handler
// runs: the session token, and Host/Origin naming this server (no DNS
// rebinding, no cross-site writes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::web {

// A token of 32 hex digits from the system's random source.
std::string randomToken();

// Constant-time comparison, so the token does not leak through timing.
bool sameToken(const std::string& given, const std::string& expected);

// The host:port forms this server answers to: the listen address and, for a
// loopback address, 127.0.0.1, localhost and [::1].
std::vector<std::string> allowedAuthorities(const std::string& listenHost, int port);

// A Host header that names one of `allowed`.
bool hostAllowed(const std::string& hostHeader, const std::vector<std::string>& allowed);

// An Origin header that is empty (same-origin navigation) or http://<allowed>.
bool originAllowed(const std::string& origin, const std::vector<std::string>& allowed);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopback(const std::string& host);

}  // namespace host::web
