// The state one `ddhost serve` shares between all browsers: the session on
// the module, the simulated device, the names edited offline and not yet
// written, and the one job (a method or a transfer) that may hold the
// session. The module is not re-entrant: every call into it happens under
// one lock, and while a job holds the session every other request that
// would touch the module is refused (HTTP 409) instead of waiting.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "host/core/device_store.h"
#include "host/core/item_view.h"
#include "host/core/session.h"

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

class WebHost {
 public:
  // `projectFile`: where the values are loaded from at start (when it
  // exists) and saved to at the end; empty for none.
  WebHost(Session& session, std::string projectFile);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;
  ~WebHost();

  // Runs `work` with the session, the device and the offline marks; throws
  // Busy while a job holds the session.
  template <class Work>
  auto withSession(Work&& work) {
    std::unique_lock lock(core_);
    if (jobRunning_) throw Busy();
    return work(session_, device_, changedOffline_);
  }

  // Sets a variable from a person's text through the value checker (bad
  // input: UsageError) into the host's values (target "offline") or into
  // the host and the device (target "device"). Returns the parameter view.
  nlohmann::json editValue(const std::string& name, const std::string& text,
                           const std::string& target, const std::string& language);

  // Starts a method or a transfer ("upload", "download", "compare") on the
  // job thread; Busy while one runs, NotFound for an unknown method.
  void startMethod(const std::string& name, const std::string& language);
  void startTransfer(const std::string& kind, const std::string& language);

  // Answers the dialog the running job shows: a number for Acknowledge,
  // a text (or nothing: keep the value) for EditVariable. False when no
  // dialog waits.
  bool answer(std::optional<int> number, std::optional<std::string> text);
  // Asks the running job to stop at its next chance; false when none runs.
  bool abort();

  // {version, changes, job: {...}}; waits up to `wait` for a version newer
  // than `since`.
  nlohmann::json state(uint64_t since, std::chrono::milliseconds wait);

  // Ends the running job (abort, answer every dialog), saves the project.
  void shutdown();
  void saveProject();

 private:
  class PageDialogs;
  void runJob(std::string kind, std::string name, std::string language,
              std::function<nlohmann::json(class PageDialogs&)> work);
  void publish(const std::function<void(nlohmann::json&)>& change);
  // Called on the job thread by a dialog: shows it and waits for the answer
  // with the session's lock released. Nothing when the job is aborted.
  struct DialogAnswer {
    std::optional<int> number;
    std::optional<std::string> text;
    bool keep = false;
  };
  std::optional<DialogAnswer> ask(nlohmann::json dialog);

  Session& session_;
  std::string projectFile_;
  DeviceStore device_;
  std::set<std::string> changedOffline_;

  std::mutex core_;  // every call into the module
  bool jobRunning_ = false;
  std::unique_lock<std::mutex>* jobLock_ = nullptr;  // the job thread's hold on core_
  std::thread job_;

  std::mutex stateMutex_;  // job_state_, answers, version
  std::condition_variable stateChanged_;
  uint64_t version_ = 1;
  uint64_t changes_ = 0;  // values changed: pages reload what they show
  nlohmann::json jobState_ = nlohmann::json::object();
  std::optional<DialogAnswer> pendingAnswer_;
  bool abortRequested_ = false;
  bool stopping_ = false;
};

}  // namespace host::web
