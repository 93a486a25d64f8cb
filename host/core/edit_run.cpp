/*
 * Builds an edit environment around the caller's device access or, when there is none, around a
 * throwaway local device, then hands the requests to runEditCycle. Method dialogs come from an
 * empty scripted set, and the command port reaches the environment only when online.
 */
#include "host/core/edit_run.h"

#include <optional>

#include "host/core/command_port.h"
#include "host/core/local_device.h"
#include "host/core/method_dialogs.h"

namespace host {

std::vector<EditOutcome> runEdits(Session& session, HostSettings& settings, DeviceAccess* online,
                                  const std::vector<EditRequest>& requests,
                                  const std::string& language) {
  std::optional<LocalDevice> scratch;
  std::optional<DeviceAccess> scratchAccess;
  // Offline, the actions still need a channel to send their commands to; the port built below is
  // then left out of the environment.
  if (online == nullptr) {
    scratch.emplace();
    scratchAccess.emplace(session, scratch->channel());
  }
  DeviceAccess& access = online != nullptr ? *online : *scratchAccess;
  DeviceAccessPort port(access);
  ScriptedDialogs dialogs({}, {});
  MethodRunHost runHost(session, access, dialogs);
  runHost.language = language;
  ActionRunner actions(runHost);
  EditEnvironment environment{session, settings, actions, online != nullptr ? &port : nullptr,
                              language};
  return runEditCycle(environment, requests);
}

}  // namespace host
