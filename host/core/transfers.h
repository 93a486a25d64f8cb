// Moving the parameter set between the device and the offline data set, as
// the module's two parameter lists describe it. Their names run the other
// way round from the words a user sees: the list `download_variables` is
// labelled "&Upload Menu" (device to data set, with its pre-read action) and
// `upload_variables` "&Download Menu" (data set to device, with its write
// actions). The host follows the labels: `upload` reads the device through
// `download_variables`, `download` writes it through `upload_variables`.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/core/command_port.h"
#include "host/core/method_actions.h"
#include "host/core/session.h"

namespace host {

inline constexpr char kUploadList[] = "download_variables";  // labelled "&Upload Menu"
inline constexpr char kDownloadList[] = "upload_variables";  // labelled "&Download Menu"

struct TransferProgress {
  size_t done = 0;
  size_t total = 0;
  std::string variable;  // UTF-8: the one being moved
};
using ProgressCallback = std::function<void(const TransferProgress&)>;

struct TransferResult {
  std::vector<std::pair<std::string, int>> actions;  // methods run (UTF-8) and results
  std::vector<CommandOutcome> commands;              // in the order sent
  std::vector<std::string> moved;                    // variables of the list moved (UTF-8)
  std::vector<std::string> errors;                   // one line each
  // download: the edited parameters the list and its actions did not send,
  // written each through its own write command (UTF-8) ...
  std::vector<std::string> edited;
  std::map<std::string, CDDCommonVariant> editedValues;  // what each of them sent
  // ... and those that could not be written, with the reason (also errors).
  std::vector<std::pair<std::string, std::string>> notWritten;
  // download: the device's write lock read before the first action, and
  // read back at the end.
  std::optional<long> lockBefore;
  std::optional<long> lockAfter;
  bool ok() const { return errors.empty(); }
};

// The variable that holds the device's write lock.
inline constexpr char kWriteLockName[] = "phys_write_locking";

// The variables of a parameter list as the module calculates it now (the
// fail-safe value only while the fail-safe type is 0), each once, in order;
// Windows-1252 names.
std::vector<std::string> parameterListVariables(Session& session, const std::string& list);

// Device to data set: the pre-read actions, then the read command of every
// variable of `download_variables` (a command that carries several of them
// is sent once).
TransferResult uploadFromDevice(Session& session, ActionRunner& actions, CommandPort& device,
                                const ProgressCallback& progress = {});

// Data set to device. First the device's write lock is read (the read
// commands of phys_write_locking and phys_write_locking_DIAGNOSTIC), so that
// the actions save what the device holds; nothing is sent when it cannot be
// read. Then the pre-write actions, the write command of every variable of
// `upload_variables`, the post-write actions (also when a pre-write action
// failed, so that the write lock is restored), and every parameter of
// `edited` (UTF-8 names) that none of these sent, in item order, through
// its own write command when it is valid and writable at the device's values
// (else listed in notWritten). At the end the lock is read back: a lock
// other than before is put back, and is an error unless the host itself
// opened it with an edited write lock.
TransferResult downloadToDevice(Session& session, ActionRunner& actions, CommandPort& device,
                                const std::set<std::string>& edited = {},
                                const ProgressCallback& progress = {});

struct ComparedParameter {
  std::string name;   // UTF-8
  std::string label;  // in the chosen language
  std::optional<CDDCommonVariant> offline;
  std::optional<CDDCommonVariant> device;  // nothing when it could not be read
  bool differs = false;
  std::string error;  // why the device value is missing
  // Why each value is not allowed; nothing when it is (value_check.h).
  std::optional<std::string> offlineNotAllowed;
  std::optional<std::string> deviceNotAllowed;
};

// The device's values of some variables, read through the first read
// command of each (a command that carries several is sent once), with the
// data set left as it was. Windows-1252 names.
struct DeviceReading {
  std::map<std::string, CDDCommonVariant> values;
  std::map<std::string, std::string> errors;  // why a variable has no value
};
DeviceReading readFromDevice(Session& session, CommandPort& device,
                             const std::vector<std::string>& variables);

// The variables and the device's variables the module asks for when it
// calculates them (validity, handling, conditional attributes), each once:
// what an online view reads, so that all it shows holds for the device.
std::vector<std::string> withConditions(Session& session, CommandPort& device,
                                        const std::vector<std::string>& variables);

// The data set against the device for the variables of `upload_variables`
// (what a download writes) and, after them in item order, the parameters of
// `edited` (UTF-8 names). Reads the device; the data set is left as it was.
std::vector<ComparedParameter> compareWithDevice(Session& session, CommandPort& device,
                                                 const std::string& language,
                                                 const std::set<std::string>& edited = {});

// Equal as the device stores them: reals compared in single precision.
bool sameDeviceValue(const CDDCommonVariant& a, const CDDCommonVariant& b);

}  // namespace host
