// How a plant device's state follows from what a command found on the
// device (device_contact.h).
#include <gtest/gtest.h>

#include "host/core/device_contact.h"

namespace plant_test {
namespace {

using host::CommandOutcome;

// An outcome for write_phys_tag_desc whose request starts with the given function code. A nonzero
// error code attaches a device error; -1 stands for a command that got no answer.
CommandOutcome sent(std::uint8_t function, int errorCode = 0) {
  CommandOutcome outcome;
  outcome.command = "write_phys_tag_desc";
  outcome.request = {function, 0, 0};
  if (errorCode != 0) outcome.error = host::DeviceError{errorCode, 0, "error"};
  return outcome;
}

// Whether a denial means a lock depends on the function: a denied write gives locked, a denied
// read only differs. With every command silent the device is unreachable, but one answer among
// them makes it only differ.
TEST(DeviceState, FollowsFromTheDevicesAnswers) {
  const CommandOutcome ok = sent(dpv1::kWrite);
  const CommandOutcome read = sent(dpv1::kRead);
  const CommandOutcome silent = sent(dpv1::kRead, -1);
  const CommandOutcome denied = sent(dpv1::kWrite, dpv1::kAccessDenied);
  const CommandOutcome deniedRead = sent(dpv1::kRead, dpv1::kAccessDenied);
  const struct {
    const char* what;
    std::vector<CommandOutcome> commands;
    bool incomplete, marksLeft, lockRefused;
    const char* state;
  } cases[] = {
      {"all answered", {read, ok}, false, false, false, host::kStateInSync},
      {"marks left", {read, ok}, false, true, false, host::kStateEditedOffline},
      {"a value missing", {read, ok}, true, false, false, host::kStateDiffers},
      {"no answer at all", {silent, silent}, true, false, false, host::kStateUnreachable},
      {"one answer", {silent, read}, true, false, false, host::kStateDiffers},
      {"a write denied", {read, denied}, true, false, false, host::kStateLocked},
      {"a read denied is no lock", {deniedRead}, true, false, false, host::kStateDiffers},
      {"the lock kept a write back", {read}, true, false, true, host::kStateLocked},
  };
  // The case's label goes into the failure message, so a failing row names itself.
  for (const auto& c : cases) {
    EXPECT_EQ(host::stateAfterContact(c.commands, c.incomplete, c.marksLeft, c.lockRefused),
              c.state)
        << c.what;
  }
}

}  // namespace
}  // namespace plant_test
