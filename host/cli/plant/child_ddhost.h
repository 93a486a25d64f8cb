// Another run of this ddhost, for one device of a fleet operation: the
// same program and host core as the single-device commands, in a process
// of its own, so that each device's transaction commits on its own and one
// device's failure or crash leaves the others alone.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ChildResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs this program with `arguments` (argv[1] on), stdin from /dev/null,
// and waits for it. std::runtime_error when it cannot be started.
ChildResult runThisDdhost(const std::vector<std::string>& arguments);

}  // namespace host
