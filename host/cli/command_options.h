// What the commands that add their own options to the command line use.
#pragma once

#include <CLI/CLI.hpp>

namespace host {

// A repeatable option that takes exactly one value each time it is given,
// so that `--set A=1 name` leaves `name` to the command.
inline CLI::Option* oneValueEach(CLI::Option* option) {
  return option->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace host
