// The state one `ddhost serve` shares between all browsers: the session on
// the module (its values are the offline data set: a project file's or a
// plant device's, behind one DataSetStore), the device behind DeviceAccess,
// the names edited offline and not yet written, and the one job (a method
// or a transfer) that may hold the session. The module is not re-entrant:
// every call into it happens under one lock, and while a job holds the
// session every other request that would touch the module is refused (HTTP
// 409) instead of waiting. A page that finds a job running attaches to it
// (its dialogs are anyone's to answer) and loads the rest when it ends; a
// dialog nobody answers ends the job after dialogTimeout. Each page names
// itself with an id of its own: the result of a job is meant for the pages
// that started it or answered it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/core/command_port.h"
#include "host/core/data_set_store.h"
#include "host/core/device_access.h"
#include "host/core/device_contact.h"
#include "host/core/host_items.h"
#include "host/core/local_device.h"
#include "host/core/session.h"
#include "host/core/simulated_bus.h"

namespace host::web {

// A request that finds the session held by a running job.
class Busy : public std::runtime_error {
 public:
  Busy() : std::runtime_error("a method or transfer is running; wait for it to end") {}
};

// An item name the catalogue lacks (HTTP 404).
class NotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An edit that the device or an action did not carry out (HTTP 502).
class DeviceFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A change the page asked for to a parameter that another run changed in
// the data set (the project file, the plant device's) since the server last
// read or wrote it (HTTP 409 with both values); the stored values are taken,
// nothing is written.
class Conflict : public std::runtime_error {
 public:
  Conflict(const std::string& what, nlohmann::json conflicts)
      : std::runtime_error(what), conflicts(std::move(conflicts)) {}
  nlohmann::json conflicts;  // [{name, before, onDisk, here}]
};

// What a request works with while it holds the session.
struct HostState {
  Session& session;
  CommandPort& device;
  const HostSettings& settings;
  const std::set<std::string>& changedOffline;  // UTF-8 names
};

class WebHost {
 public:
  struct Files {
    std::string project;  // the data set's file, saved atomically; "" for none
    std::string device;   // the simulated device's memory; "" for factory data
    // A device on a bus: its segment's lock ("" for none) and the time its
    // exchanges take on the wire.
    std::string segmentLock = {};
    BusTiming timing = BusTiming::kNone;
  };

  // `session` holds the project's values already (loadProject); `settings`
  // are the project's host settings. UsageError for a device file that is
  // none.
  WebHost(Session& session, HostSettings settings, Files files);
  // The data set in `dataSet` (loaded into `session` already; none for
  // none), the device as `files` say (files.project unused).
  WebHost(Session& session, HostSettings settings, std::unique_ptr<DataSetStore> dataSet,
          Files files);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;
  ~WebHost();

  // Runs `work` with the host state, the data set's values as stored now
  // and the device's memory read from its file (written back when it
  // changed); throws Busy while a job holds the session.
  template <class Work>
  auto withSession(Work&& work) {
    std::unique_lock lock(core_);
    if (jobRunning_) throw Busy();
    takeInDataSet({});
    HostState state{session_, port_, settings_, settings_.edited};
    LocalDevice::Transaction device(device_);
    return work(state);
  }

  // One variable through the host's edit cycle, as `ddhost edit` runs it:
  // offline the data set only (`edit --offline`), online the device too.
  // Returns the parameter view with the edit's outcome under "edit".
  // NotFound for no variable, UsageError for a refusal (the cycle's line),
  // DeviceFailed when an action or command failed.
  nlohmann::json editValue(const std::string& name, const std::string& text, bool online,
                           const std::string& language);

  // Starts a method or a transfer ("upload", "download", "compare") on the
  // job thread; Busy while one runs, NotFound for an unknown one.
  // `page` is the id of the page that asks ("" for none).
  void startMethod(const std::string& name, const std::string& language,
                   const std::string& page = "");
  void startTransfer(const std::string& kind, const std::string& language,
                     const std::string& page = "");

  // Answers the dialog the running job shows: a number for Acknowledge and
  // a confirmation, a text (or nothing: keep the value) for EditVariable.
  // False when no dialog waits. The answering page takes part in the job.
  bool answer(std::optional<int> number, std::optional<std::string> text,
              const std::string& page = "");
  // Asks the running job to stop at its next chance; false when none runs.
  bool abort(const std::string& page = "");
  // The page has shown the ended job `job`'s result: it is no longer meant
  // for that page. False when that job is not the last one or still runs.
  bool dismiss(uint64_t job, const std::string& page);

  // {version, changes, job: {...}}; waits up to `wait` for a version newer
  // than `since`. The job's `mine` tells whether it is meant for `page`.
  nlohmann::json state(uint64_t since, std::chrono::milliseconds wait,
                       const std::string& page = "");

  // Whether a method or transfer runs now (a dialog may wait).
  bool jobRunning();

  // How long a dialog waits for an answer before its job is aborted.
  void setDialogTimeout(std::chrono::milliseconds timeout);
  static constexpr std::chrono::minutes kDialogTimeout{10};

  // Ends the running job (its dialogs aborted), saves project and device.
  void shutdown();

 private:
  class PageDialogs;
  // What a job leaves on record with the data set: the source its changes
  // are signed with, what it found on the device, the writes a method sent.
  struct JobRecord {
    std::string source;
    std::optional<DeviceContact> contact;
    std::vector<DeviceWrite> writes;
  };
  void runJob(std::string kind, std::string name, std::string language, std::string page,
              std::function<nlohmann::json(PageDialogs&, JobRecord&)> work);
  nlohmann::json stateFor(const std::string& page) const;  // under stateMutex_
  void publish(const std::function<void(nlohmann::json&)>& change);
  void valuesChanged();
  // Writes the data set (the device's memory is written by each of its
  // transactions), after taking in what other runs wrote: what was done
  // here on the device stays. Returns the parameters both changed
  // (conflictsJson). Under core_; saveHeld with the data set's hold.
  nlohmann::json save(const std::string& source, const DeviceContact* contact = nullptr);
  nlohmann::json saveHeld(const std::string& source, const DeviceContact* contact = nullptr);
  // Takes in what other runs wrote to the data set since the server last
  // read or wrote it; `changing` (Windows-1252 names) are about to change
  // here: Conflict when the store changed one of them. Under core_;
  // takeInDataSetHeld with the data set's hold.
  void takeInDataSet(const std::set<std::string>& changing);
  void takeInDataSetHeld(const std::set<std::string>& changing);
  struct DialogAnswer {
    std::optional<int> number;
    std::optional<std::string> text;
    bool keep = false;
  };
  // Called on the job thread by a dialog: shows it and waits for the answer
  // with the session's lock released. Nothing when the job is aborted.
  std::optional<DialogAnswer> ask(nlohmann::json dialog);

  Session& session_;
  HostSettings settings_;
  Files files_;
  std::unique_ptr<DataSetStore> dataSet_;
  LocalDevice device_;
  DeviceAccess access_;
  DeviceAccessPort port_;

  std::mutex core_;  // every call into the module and the device
  bool jobRunning_ = false;
  std::unique_lock<std::mutex>* jobLock_ = nullptr;  // the job thread's hold on core_
  std::thread job_;

  std::mutex stateMutex_;  // jobState_, answers, version
  std::condition_variable stateChanged_;
  uint64_t version_ = 1;
  uint64_t changes_ = 0;  // values changed: pages reload what they show
  nlohmann::json jobState_ = nlohmann::json::object();
  std::optional<DialogAnswer> pendingAnswer_;
  uint64_t jobId_ = 0;              // the last job's number
  std::set<std::string> jobPages_;  // the pages the last job's result is meant for
  std::chrono::milliseconds dialogTimeout_ = kDialogTimeout;
  bool dialogTimedOut_ = false;
  bool abortRequested_ = false;
  bool stopping_ = false;
};

}  // namespace host::web
