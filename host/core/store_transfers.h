// Upload, download and compare between the host's values and the simulated
// device's values (DeviceStore), by the module's two parameter lists: the
// list with the pre-read action (well-known code 0, shown as the upload
// menu) says what an upload reads, the one with the write actions (code 1,
// the download menu) what a download writes. The menus' actions run before
// and after, through the caller's method runner.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/device_store.h"
#include "host/core/session.h"

namespace host {

struct TransferHooks {
  // Runs an action method; returns its result.
  std::function<int(const ItemEntry& method)> runAction;
  // After each variable: done, total, the variable's name (UTF-8).
  std::function<void(size_t, size_t, const std::string&)> progress;
};

struct TransferOutcome {
  std::string kind;  // "upload", "download", "compare"
  bool ok = true;
  // One entry per variable: {name, host, device, differs} or {name, moved}.
  nlohmann::json items = nlohmann::json::array();
  std::vector<std::string> moved;
};

// The variables of a parameter list as the module calculates it now, in
// order, each once.
std::vector<const ItemEntry*> parameterList(Session& session, const std::string& menuName);

TransferOutcome uploadFromDevice(Session& session, DeviceStore& device, const TransferHooks& hooks);
TransferOutcome downloadToDevice(Session& session, DeviceStore& device, const TransferHooks& hooks);
// Every variable of both lists whose host value differs from the device's.
TransferOutcome compareWithDevice(Session& session, const DeviceStore& device,
                                  const TransferHooks& hooks);

}  // namespace host
