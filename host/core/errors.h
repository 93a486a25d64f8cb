// Errors the host core raises for input it refuses. The command line maps
// UsageError to exit status 2; the web server to 400.
#pragma once

#include <stdexcept>

namespace host {

// Bad usage or bad input: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
