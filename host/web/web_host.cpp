/*
 * Serves one session and its device to the web pages: value edits run on the caller's thread under
 * `core_`, while a method or a transfer runs as the one background job, whose thread holds `core_`
 * except while a dialog waits for the page. The job's state is a JSON object guarded by
 * `stateMutex_`. Each change to it bumps `version_` and wakes `stateChanged_`, so long polls in
 * `state`, dialog answers, aborts and shutdown all meet on that one condition variable. Lock order
 * is `core_` before `stateMutex_`. After every edit and every job, what others wrote to the data
 * set is taken in and the session's values are saved back.
 */
#include "host/web/web_host.h"

#include "host/core/atomic_file.h"
#include "host/core/commission_json.h"
#include "host/core/display_label.h"
#include "host/core/edit_run.h"
#include "host/core/edited_marks.h"
#include "host/core/errors.h"
#include "host/core/human_output.h"
#include "host/core/item_label.h"
#include "host/core/item_view.h"
#include "host/core/json_output.h"
#include "host/core/method_dialogs.h"
#include "host/core/method_services.h"
#include "host/core/null_method_services.h"
#include "host/core/project_file.h"
#include "host/core/project_file_data_set.h"
#include "host/core/text.h"
#include "host/core/transfers.h"
#include "host/core/value_check.h"

namespace host::web {

using json = nlohmann::json;

namespace {

// The device of the device file; the server locks the file for each load
// and save, not for its whole life.
LocalDevice openedDevice(const WebHost::Files& files) {
  // A device file that LocalDevice refuses with invalid_argument is reported as a UsageError, the
  // error the callers expect for bad input.
  try {
    return LocalDevice(files.device, files.segmentLock, files.timing,
                       LocalDevice::Locking::kEachAccess);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
}

// The method's label as the page shows it, in the run's language.
std::string methodLabel(Session& session, const ItemEntry& method, const std::string& language) {
  // The method is calculated to get its label; an empty label is passed when it has none, with the
  // catalogue name given alongside.
  std::unique_ptr<CDDObject> object = session.calculate(method);
  const CDDMethod& calculated = *object->CastToMethod();
  return displayLabel(calculated.getLabel() ? calculated.getLabel()->bytes() : "", language,
                      method.name)
      .text;
}

// Page names are UTF-8 and the catalogue's are cp1252. A name that cannot be converted yields
// nullptr, which callers treat like an unknown item.
const ItemEntry* entryNamed(Session& session, const std::string& utf8Name) {
  try {
    return session.find(utf8ToCp1252(utf8Name));
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
}

// The items' labels in that language, one per name, in the names' order.
json labelsOf(Session& session, const std::vector<std::string>& names,
              const std::string& language) {
  // One label per name, in order; duplicate names give duplicate labels.
  json labels = json::array();
  for (const std::string& name : names) labels.push_back(itemLabel(session, name, language));
  return labels;
}

}  // namespace

// A running job's dialogs, shown on the page: each waits for the page's
// answer. Abort (from the dialog or the page) makes the method's next
// IsAbortRequested answer true.
class WebHost::PageDialogs final : public MethodDialogs {
 public:
  // `run` must point at the live run host before a dialog shows a transcript; while it is null,
  // both transcripts are empty arrays.
  PageDialogs(WebHost& host, std::string language) : host_(host), language_(std::move(language)) {}
  MethodRunHost* run = nullptr;
  // A method the person started asks before it first writes to the device
  // when it has no dialog of its own; `methodLabel` names it there. The
  // actions of a transfer run without: the transfer was the person's choice.
  bool confirmWrites = false;
  std::string methodLabel;

  bool confirmWrite(const std::string& command) override {
    // Without confirmation every write goes ahead. With it, any answer, even an empty one, allows
    // the write; only no answer at all (abort, timeout, stop) declines it and stops the method.
    if (!confirmWrites) return true;
    const auto answer = host_.ask({{"kind", "confirm"},
                                   {"text", methodLabel},
                                   {"command", command},
                                   {"transcript", transcript()}});
    if (!answer) stopMethod();
    return answer.has_value();
  }

  int acknowledge(const std::string& text) override {
    const auto answer = host_.ask({{"kind", "acknowledge"},
                                   {"text", text},
                                   {"transcript", transcript()},
                                   {"shownTranscript", shownTranscript()}});
    // No answer stops the method and acknowledges with 0. An answer without a number also gives 0.
    if (!answer) {
      stopMethod();
      return 0;
    }
    return answer->number.value_or(0);
  }

  std::optional<std::string> edit(
      const std::string& prompt, const std::string& variable, const std::string& current,
      const std::function<std::string(const std::string&)>& accept) override {
    std::string error;
    // The dialog is shown again with the last error until the text passes both the value checker
    // and `accept`. Keep, or an answer without text, returns nullopt but does not stop the method.
    for (;;) {
      const auto answer = host_.ask({{"kind", "edit"},
                                     {"text", prompt},
                                     {"variable", variable},
                                     {"variableLabel", variableLabel(variable)},
                                     {"current", current},
                                     {"error", error},
                                     {"transcript", transcript()},
                                     {"shownTranscript", shownTranscript()}});
      if (!answer) {
        stopMethod();
        return std::nullopt;
      }
      if (answer->keep || !answer->text) return std::nullopt;
      // `accept` is asked only when the checker found nothing, so it never sees a text of the
      // wrong type or out of range.
      error = checked(variable, *answer->text);
      if (error.empty()) error = accept(*answer->text);
      if (error.empty()) return answer->text;
    }
  }

  json transcript() const { return run ? json(run->transcript) : json::array(); }
  json shownTranscript() const { return run ? json(run->shownTranscript) : json::array(); }

 private:
  // The edited variable (UTF-8 name) as the dialog's field is titled.
  std::string variableLabel(const std::string& variable) {
    const ItemEntry* entry = entryNamed(host_.session_, variable);
    return entry ? itemLabel(host_.session_, entry->name, language_) : variable;
  }

  // The value checker's verdict on an entered text; empty when it fits.
  std::string checked(const std::string& variable, const std::string& text) {
    const ItemEntry* entry = entryNamed(host_.session_, variable);
    if (entry == nullptr) return "no variable " + variable;
    try {
      checkedValueFromText(host_.session_, *entry, text, language_);
      return {};
    } catch (const UsageError& e) {
      // The dialog's field already names the variable.
      const std::string why = e.what();
      const std::string named = variable + ": ";
      // Only a leading "name: " is cut. For example, "level: 7 is outside 0..5" becomes "7 is
      // outside 0..5"; other messages stay whole.
      return why.rfind(named, 0) == 0 ? why.substr(named.size()) : why;
    }
  }

  void stopMethod() {
    // Sets the abort point one past the abort questions the run has counted so far; with no run it
    // does nothing.
    if (run) run->abortAfter = run->abortQuestions + 1;
  }

  WebHost& host_;
  std::string language_;
};

namespace {

std::unique_ptr<DataSetStore> projectDataSet(const std::string& project, Session& session,
                                             const HostSettings& settings) {
  // With no project file there is no data set, and every take-in and save does nothing.
  if (project.empty()) return nullptr;
  return std::make_unique<ProjectFileDataSet>(project, session, settings);
}

}  // namespace

WebHost::WebHost(Session& session, HostSettings settings, Files files)
    : WebHost(session, settings, projectDataSet(files.project, session, settings), files) {}

// The device, its access and the command port are built from one another in this chain, so the
// device file is opened once here and stays open for the host's life.
WebHost::WebHost(Session& session, HostSettings settings, std::unique_ptr<DataSetStore> dataSet,
                 Files files)
    : session_(session),
      settings_(settings),
      files_(std::move(files)),
      dataSet_(std::move(dataSet)),
      device_(openedDevice(files_)),
      access_(session_, device_.channel()),
      port_(access_) {
  // A fresh host reports idle with no id, so `stateFor` adds no "mine" until the first job.
  jobState_ = {{"status", "idle"}};
}

// Setting both flags makes a job waiting in `ask` return without an answer and wakes every long
// poll. The job thread is then joined before the members it uses are destroyed.
WebHost::~WebHost() {
  {
    std::lock_guard lock(stateMutex_);
    stopping_ = true;
    abortRequested_ = true;
  }
  stateChanged_.notify_all();
  if (job_.joinable()) job_.join();
}

// Every change to the job state bumps `version_`, so each `state` call waiting with an older
// version returns.
void WebHost::publish(const std::function<void(json&)>& change) {
  {
    std::lock_guard lock(stateMutex_);
    change(jobState_);
    ++version_;
  }
  stateChanged_.notify_all();
}

// `changes_` counts changes to values apart from the job's state: pages reload values when it
// moves. `version_` is bumped too, so waiters wake.
void WebHost::valuesChanged() {
  {
    std::lock_guard lock(stateMutex_);
    ++changes_;
    ++version_;
  }
  stateChanged_.notify_all();
}

namespace {

json variantOrNull(const std::optional<CDDCommonVariant>& value) {
  return value ? variantJson(*value) : json();
}

// "onDisk" is the stored value, "here" the session's; an absent value becomes null.
json conflictsJson(const std::vector<DataSetConflict>& conflicts) {
  json all = json::array();
  for (const DataSetConflict& c : conflicts) {
    all.push_back({{"name", c.name},
                   {"before", variantOrNull(c.before)},
                   {"onDisk", variantOrNull(c.stored)},
                   {"here", variantOrNull(c.here)}});
  }
  return all;
}

}  // namespace

// The caller must hold the data set. Conflicts from every attempt are collected. For example, if
// two writes slip in between, the first two saves fail and the third succeeds, returning the
// conflicts of all three take-ins; a third failure is rethrown.
json WebHost::saveHeld(const std::string& source, const DeviceContact* contact) {
  // The device's memory is written by each of its transactions; here only
  // the data set, with what others wrote since taken in first. A store
  // that checks versions itself may find a write in between: taken in too.
  if (!dataSet_) return json::array();
  json conflicts = json::array();
  for (int attempt = 1;; ++attempt) {
    for (json& c : conflictsJson(dataSet_->takeIn(session_, settings_, {}, OnConflict::kKeepHere)))
      conflicts.push_back(std::move(c));
    try {
      dataSet_->save(session_.values(), settings_, source, contact);
      return conflicts;
    } catch (const StoredValueChanged&) {
      if (attempt == 3) throw;
    }
  }
}

// The hold covers both the take-in and the save, so no one else stores in between.
json WebHost::save(const std::string& source, const DeviceContact* contact) {
  if (!dataSet_) return json::array();
  const auto hold = dataSet_->hold();
  return saveHeld(source, contact);
}

void WebHost::takeInDataSet(const std::set<std::string>& changing) {
  if (!dataSet_) return;
  const auto hold = dataSet_->hold();
  takeInDataSetHeld(changing);
}

// With no names, everything stored is taken in and the session wins conflicts. With names (the
// variables about to be edited), the stored value wins, values are reloaded, and the first
// conflict is thrown as a Conflict that refuses the edit; "-" stands for nothing stored.
void WebHost::takeInDataSetHeld(const std::set<std::string>& changing) {
  if (!dataSet_) return;
  const auto rule = changing.empty() ? OnConflict::kKeepHere : OnConflict::kTakeStored;
  const auto conflicts = dataSet_->takeIn(session_, settings_, changing, rule);
  if (!conflicts.empty()) valuesChanged();
  if (!conflicts.empty() && rule == OnConflict::kTakeStored) {
    throw Conflict(
        conflicts.front().name + " was changed in " + dataSet_->where() +
            " since the page read it: " +
            (conflicts.front().stored ? formatValue(*conflicts.front().stored) : std::string("-")) +
            " there; nothing was changed",
        conflictsJson(conflicts));
  }
}

// Runs entirely under `core_`, so it waits for other edits and is refused with Busy while a job
// runs. The bus address has no catalogue entry: it skips the variable check, and its take-in keeps
// the session's values.
json WebHost::editValue(const std::string& name, const std::string& text, bool online,
                        const std::string& language) {
  json view;
  {
    std::unique_lock lock(core_);
    if (jobRunning_) throw Busy();
    const ItemEntry* entry = entryNamed(session_, name);
    const bool busAddress = name == kBusAddressName;
    if (!busAddress && (entry == nullptr || entry->kindCode != DDKIND_VARIABLE))
      throw NotFound("no variable " + name);
    // The data set stays held from taking in what others wrote to saving
    // this edit (a project file's lock), the device's file for the edit's
    // exchanges.
    std::unique_ptr<DataSetStore::Hold> hold = dataSet_ ? dataSet_->hold() : nullptr;
    const std::set<std::string> changing =
        busAddress ? std::set<std::string>{} : std::set<std::string>{entry->name};
    takeInDataSetHeld(changing);
    // The device transaction spans the edit and its notes. It is committed whether or not the edit
    // was accepted, because a refusal is thrown only after saving.
    LocalDevice::Transaction deviceTransaction(device_);
    const std::vector<EditOutcome> outcomes =
        runEdits(session_, settings_, online ? &access_ : nullptr, {{name, text}}, language);
    // Only one edit is passed in, so the last outcome is that edit's.
    const EditOutcome& outcome = outcomes.back();
    noteEdits(session_, settings_, outcomes, online);
    deviceTransaction.commit();
    if (!outcome.dataSet.empty() || !outcome.commands.empty()) {
      // A failed edit may still have changed values (a failed write is read
      // back): the pages reload them.
      valuesChanged();
      if (online) {
        // The device has the value: it stays, whatever was stored meanwhile.
        const DeviceContact contact = editContact(session_, outcomes);
        // The conflicts this save reports are dropped: the session's value is kept over any stored
        // one.
        saveHeld("serve edit", &contact);
      } else if (dataSet_) {
        // Offline, the save is tried once. On a clash, the stored values are taken in with the
        // stored one winning. For a variable, that take-in throws the Conflict itself; for the bus
        // address, the original StoredValueChanged is rethrown.
        try {
          dataSet_->save(session_.values(), settings_, "serve edit");
        } catch (const StoredValueChanged&) {
          // Someone stored the parameter since this request read it: the
          // stored value is taken and the edit refused.
          takeInDataSetHeld(changing);
          throw;
        }
      }
    }
    // The data set is released before the answer is composed and the device read, so other writers
    // are not held up by the read.
    hold.reset();
    // Refusals come after the save, so values a failed edit changed are already stored.
    if (!outcome.accepted()) {
      // In the page's language, the parameter and the command by label.
      const std::string shown = shownWithLabels(session_, language, outcome.refusal);
      if (outcome.failed) throw DeviceFailed(shown);
      throw UsageError(shown);
    }
    if (busAddress) {
      view = busAddressView(session_, settings_, language);
    } else {
      std::optional<DeviceReading> reading;
      // The read includes the variables whose conditions decide how the parameter is shown.
      if (online)
        reading = readFromDevice(session_, port_, withConditions(session_, port_, {entry->name}));
      view = parameterView({session_, reading ? &*reading : nullptr, &settings_.edited, language},
                           *entry);
    }
    view["edit"] = editOutcomeJson(session_, outcome);
  }
  return view;
}

void WebHost::runJob(std::string kind, std::string name, std::string language, std::string page,
                     std::function<json(PageDialogs&, JobRecord&)> work) {
  // The check and the flag are set on the caller's thread under `core_`, so a second start while
  // one runs gets Busy.
  std::unique_lock lock(core_);
  if (jobRunning_) throw Busy();
  if (job_.joinable()) job_.join();  // the last job has ended; its thread is done
  jobRunning_ = true;
  // A method's title for every page that shows its dialog.
  const ItemEntry* method = kind == "method" ? entryNamed(session_, name) : nullptr;
  const std::string label = method ? itemLabel(session_, method->name, language) : "";
  {
    std::lock_guard state(stateMutex_);
    abortRequested_ = false;
    dialogTimedOut_ = false;
    pendingAnswer_.reset();
    jobPages_.clear();
    if (!page.empty()) jobPages_.insert(page);
    // Each job gets the next id. The starting page is the only one that counts it as its own until
    // that page answers or aborts.
    jobState_ = {{"status", "running"}, {"id", ++jobId_}, {"kind", kind}, {"name", name}};
    if (method) jobState_["label"] = label;
    ++version_;
  }
  stateChanged_.notify_all();
  // The thread's first step waits for `core_`, which this function holds until it returns, so the
  // work starts only after `runJob` has returned. `jobLock_` lets `ask` release and retake that
  // lock.
  job_ = std::thread([this, language, work = std::move(work)] {
    std::unique_lock hold(core_);
    jobLock_ = &hold;
    PageDialogs dialogs(*this, language);
    JobRecord record;
    json result;
    try {
      // Others' writes are taken in before the work, so the job starts from the stored values.
      takeInDataSet({});
      result = work(dialogs, record);
    } catch (const std::exception& e) {
      // A failed job still saves: its error becomes the result, in raw and labelled form.
      result = {{"error", e.what()}, {"shownError", shownWithLabels(session_, language, e.what())}};
    }
    // The factory set by `startMethod` refers to a run host that no longer exists once the work
    // returns; method services fall back to null ones.
    session_.methodServicesFactory = [](CalculationContext*) { return new NullMethodServices(); };
    try {
      // A value the job changed that another run changed in the data set
      // too keeps the job's (the device has it), and is listed.
      if (dataSet_ && !record.writes.empty())
        dataSet_->recordDeviceWrites(record.writes, record.source);
      const json conflicts = save(record.source, record.contact ? &*record.contact : nullptr);
      if (!conflicts.empty()) result["conflicts"] = conflicts;
    } catch (const std::exception& e) {
      result["saveError"] = e.what();
    }
    // Both are cleared while `core_` is still held, so a `runJob` that gets the lock next sees no
    // job running.
    jobLock_ = nullptr;
    jobRunning_ = false;
    hold.unlock();
    {
      std::lock_guard state(stateMutex_);
      // A timed-out dialog is reported in the result. `changes_` is bumped because the job may
      // have changed values.
      if (dialogTimedOut_) result["timedOut"] = true;
      jobState_["status"] = "done";
      jobState_["dialog"] = nullptr;
      jobState_["result"] = result;
      ++changes_;
      ++version_;
    }
    stateChanged_.notify_all();
  });
}

std::optional<WebHost::DialogAnswer> WebHost::ask(json dialog) {
  // Runs on the job thread with `core_` held through `jobLock_`. After an abort or during a stop,
  // it returns at once without showing anything.
  std::unique_lock state(stateMutex_);
  if (abortRequested_ || stopping_) return std::nullopt;
  pendingAnswer_.reset();
  dialog["timeoutSeconds"] =
      std::chrono::duration_cast<std::chrono::seconds>(dialogTimeout_).count();
  jobState_["status"] = "dialog";
  jobState_["dialog"] = std::move(dialog);
  ++version_;
  stateChanged_.notify_all();
  // Others may read while the person thinks; they still see a held session.
  jobLock_->unlock();
  // A dialog nobody answers (the page was closed) must not hold the
  // session for good: it is aborted after the timeout.
  const auto answered = [this] { return pendingAnswer_ || abortRequested_ || stopping_; };
  // This returns false only when the timeout passed with no answer, no abort and no stop. That
  // counts as an abort for the rest of the job.
  if (!stateChanged_.wait_for(state, dialogTimeout_, answered)) {
    abortRequested_ = true;
    dialogTimedOut_ = true;
  }
  std::optional<DialogAnswer> answer;
  // An answer that arrives together with an abort or stop is dropped.
  if (!abortRequested_ && !stopping_) answer = pendingAnswer_;
  pendingAnswer_.reset();
  jobState_["status"] = "running";
  jobState_["dialog"] = nullptr;
  ++version_;
  // `stateMutex_` is released before `core_` is taken back. Waiting for `core_` while holding it
  // would invert the order `runJob` uses and could deadlock.
  state.unlock();
  stateChanged_.notify_all();
  jobLock_->lock();
  return answer;
}

void WebHost::startMethod(const std::string& name, const std::string& language,
                          const std::string& page) {
  const ItemEntry* entry = entryNamed(session_, name);  // the catalogue does not change
  // Checked on the caller's thread, so a wrong name fails the request instead of becoming a job
  // result.
  if (entry == nullptr || entry->kindCode != DDKIND_METHOD) throw NotFound("no method " + name);
  runJob("method", name, language, page,
         [this, entry, name, language](PageDialogs& dialogs, JobRecord& record) {
           const std::string label = methodLabel(session_, *entry, language);
           // The label from the calculated method replaces the catalogue label published at the
           // start.
           publish([&](json& job) { job["label"] = label; });
           MethodRunHost runHost(session_, access_, dialogs);
           runHost.language = language;
           dialogs.run = &runHost;
           dialogs.confirmWrites = true;
           dialogs.methodLabel = label;
           // Method services for this run go through the run host; `runJob` resets the factory
           // afterwards.
           session_.methodServicesFactory = [&runHost](CalculationContext*) {
             return new HostMethodServices(runHost);
           };
           // What the method sends to the device goes on record.
           record.source = "serve run " + name;
           std::vector<CommandOutcome> commands;
           access_.observe(
               [&commands](const CommandOutcome& outcome) { commands.push_back(outcome); });
           // The destructor removes the observer on every exit, an exception included, so
           // `commands` is never used after it goes.
           struct StopObserving {
             DeviceAccess& access;
             ~StopObserving() { access.observe({}); }
           } stopObserving{access_};
           // A declined write leaves the data set as it was before the method.
           const ValueStore before = session_.values();
           const size_t reportsBefore = session_.reports().size();
           const int result = session_.executeMethod(*entry, false, nullptr);
           // A declined write puts back every value from before the method, not only the declined
           // one.
           if (runHost.writeDeclined) session_.values() = before;
           record.writes = deviceWritesOf(session_, commands);
           json reports = json::array();
           // Only reports added during this run are returned.
           for (size_t i = reportsBefore; i < session_.reports().size(); ++i)
             reports.push_back(cp1252ToUtf8(session_.reports()[i]));
           return json{{"result", result},
                       {"aborted", result == -2},
                       {"transcript", runHost.transcript},
                       {"shownTranscript", runHost.shownTranscript},
                       {"calls", runHost.calls},
                       {"reports", reports}};
         });
}

void WebHost::startTransfer(const std::string& kind, const std::string& language,
                            const std::string& page) {
  // The kind is checked before a job starts, so an unknown one is NotFound and not a failed job.
  if (kind != "upload" && kind != "download" && kind != "compare")
    throw NotFound("no transfer " + kind);
  runJob(kind, kind, language, page,
         [this, kind, language](PageDialogs& dialogs, JobRecord& record) {
           record.source = "serve " + kind;
           // Compare reports progress only as 0 of 1 and then 1 of 1. The commands sent on the
           // port are recorded to build the device contact.
           if (kind == "compare") {
             publish([](json& job) {
               job["progress"] = {{"done", 0}, {"total", 1}, {"current", ""}};
             });
             std::vector<CommandOutcome> sent;
             port_.observe([&sent](const CommandOutcome& outcome) { sent.push_back(outcome); });
             struct StopObserving {
               CommandPort& port;
               ~StopObserving() { port.observe({}); }
             } stopObserving{port_};
             const auto compared = compareWithDevice(session_, port_, language, settings_.edited);
             record.contact = comparisonContact(compared, sent, settings_);
             json rows = comparisonJson(compared);
             size_t differ = 0;
             for (json& row : rows) {
               // Each differing row counts once. A row with an error also gets the error with
               // labels, in the page's language.
               differ += row["differs"].get<bool>() ? 1 : 0;
               if (row.contains("error"))
                 row["shownError"] =
                     shownWithLabels(session_, language, row["error"].get<std::string>());
             }
             publish([](json& job) {
               job["progress"] = {{"done", 1}, {"total", 1}, {"current", ""}};
             });
             return json{{"ok", true}, {"parameters", rows}, {"differ", differ}};
           }
           // Upload and download run the transfer's actions through a run host without write
           // confirmation. Progress is published per variable, with its label when the name is
           // known.
           MethodRunHost runHost(session_, access_, dialogs);
           runHost.language = language;
           dialogs.run = &runHost;
           ActionRunner actions(runHost);
           const ProgressCallback progress = [this, &language](const TransferProgress& p) {
             const ItemEntry* moving = entryNamed(session_, p.variable);
             const std::string label =
                 moving ? itemLabel(session_, moving->name, language) : p.variable;
             publish([&](json& job) {
               job["progress"] = {{"done", p.done},
                                  {"total", p.total},
                                  {"current", p.variable},
                                  {"currentLabel", label}};
             });
           };
           const TransferResult result =
               kind == "upload"
                   ? uploadFromDevice(session_, actions, port_, progress)
                   : downloadToDevice(session_, actions, port_, settings_.edited, progress);
           // The transfer is noted in the settings before the contact is built from its result.
           noteTransfer(settings_, result);
           record.contact = transferContact(session_, result, kind == "download", settings_);
           json out = transferResultJson(result);
           out["ok"] = result.ok();
           out["transcript"] = runHost.transcript;
           out["shownTranscript"] = runHost.shownTranscript;
           out["movedLabels"] = labelsOf(session_, result.moved, language);
           out["editedLabels"] = labelsOf(session_, result.edited, language);
           // Each parameter not written gets its label and its reason with labels, in the page's
           // language.
           for (json& entry : out["notWritten"]) {
             entry["label"] = itemLabel(session_, entry["name"].get<std::string>(), language);
             entry["shownReason"] =
                 shownWithLabels(session_, language, entry["reason"].get<std::string>());
           }
           // The errors as the page shows them: in its language, items by label.
           json shownErrors = json::array();
           for (const std::string& error : result.errors)
             shownErrors.push_back(shownWithLabels(session_, language, error));
           out["shownErrors"] = shownErrors;
           return out;
         });
}

bool WebHost::answer(std::optional<int> number, std::optional<std::string> text,
                     const std::string& page) {
  {
    std::lock_guard state(stateMutex_);
    // Only the first answer to a shown dialog counts; any later one gets false. Neither a number
    // nor a text means keep.
    if (jobState_.value("status", "") != "dialog" || pendingAnswer_) return false;
    pendingAnswer_ = DialogAnswer{number, text, !number && !text};
    // An answering page joins the job's pages, so it sees the job as its own.
    if (!page.empty()) jobPages_.insert(page);
  }
  stateChanged_.notify_all();
  return true;
}

bool WebHost::abort(const std::string& page) {
  {
    std::lock_guard state(stateMutex_);
    const std::string status = jobState_.value("status", "");
    // Aborting is possible only while a job runs or shows a dialog. The flag wakes `ask`, and the
    // method's next abort question sees it.
    if (status != "running" && status != "dialog") return false;
    abortRequested_ = true;
    if (!page.empty()) jobPages_.insert(page);
  }
  stateChanged_.notify_all();
  return true;
}

bool WebHost::dismiss(uint64_t job, const std::string& page) {
  {
    std::lock_guard state(stateMutex_);
    // Only the current job, once done, can be dismissed. The page stops seeing it as its own, and
    // the version bump tells the other pages.
    if (job != jobId_ || jobState_.value("status", "") != "done") return false;
    jobPages_.erase(page);
    ++version_;
  }
  stateChanged_.notify_all();
  return true;
}

json WebHost::stateFor(const std::string& page) const {
  // The caller must hold `stateMutex_`. "mine" is added only once a job has an id.
  json job = jobState_;
  if (job.contains("id")) job["mine"] = !page.empty() && jobPages_.count(page) != 0;
  return {{"version", version_}, {"changes", changes_}, {"job", std::move(job)}};
}

json WebHost::state(uint64_t since, std::chrono::milliseconds wait, const std::string& page) {
  std::unique_lock state(stateMutex_);
  // Returns at once when the version has passed `since`; otherwise it waits up to `wait` and
  // returns the state anyway. For example, `since` 7 with version 7 waits, and version 8 returns
  // immediately.
  stateChanged_.wait_for(state, wait, [&] { return version_ > since || stopping_; });
  return stateFor(page);
}

bool WebHost::jobRunning() {
  std::lock_guard state(stateMutex_);
  // Decided from the published status, so a job waiting in a dialog still counts as running.
  const std::string status = jobState_.value("status", "");
  return status == "running" || status == "dialog";
}

void WebHost::setDialogTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard state(stateMutex_);
  // The timeout applies to dialogs that start waiting after this call.
  dialogTimeout_ = timeout;
}

void WebHost::shutdown() {
  {
    std::lock_guard state(stateMutex_);
    stopping_ = true;
    abortRequested_ = true;
  }
  stateChanged_.notify_all();
  // The job is aborted and joined before `core_` is taken, because its thread holds that lock
  // until it has saved. The final save then writes what remains.
  if (job_.joinable()) job_.join();
  std::lock_guard lock(core_);
  save("serve");
}

}  // namespace host::web
