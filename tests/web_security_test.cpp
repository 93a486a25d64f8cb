// Host and Origin headers against the authorities a server answers to: a
// header names one of them exactly, never just begins with one.
#include "host/web/web_security.h"

#include <gtest/gtest.h>

namespace {

using host::web::allowedAuthorities;
using host::web::hostAllowed;
using host::web::originAllowed;

TEST(WebSecurity, HostAndOriginMustNameThisServerExactly) {
  // A server on port 808; another one may well run on 8080.
  const auto allowed = allowedAuthorities("127.0.0.1", 808);
  const struct {
    const char* host;  // the Host header; the Origin is http:// and the same
    bool allowed;
  } cases[] = {
      {"127.0.0.1:808", true},
      {"localhost:808", true},
      {"LOCALHOST:808", true},
      {"[::1]:808", true},
      {"localhost:8080", false},
      {"127.0.0.1:8080", false},
      {"localhost:808.evil.example", false},
      {"localhost:808@evil.example", false},
      {"localhost:80", false},
      {"localhost", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(hostAllowed(c.host, allowed), c.allowed);
    EXPECT_EQ(originAllowed(std::string("http://") + c.host, allowed), c.allowed);
  }
  EXPECT_FALSE(originAllowed("http://localhost:808/", allowed));
  EXPECT_FALSE(originAllowed("https://localhost:808", allowed));
  EXPECT_TRUE(originAllowed("", allowed));  // same-origin navigation sends none
}

}  // namespace
