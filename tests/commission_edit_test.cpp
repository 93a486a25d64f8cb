// The edit cycle, the project file, the transfers and the parameter sets of
// the host core, on the built module; the device side is a recording port.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "host/core/edit_cycle.h"
#include "host/core/errors.h"
#include "host/core/local_device.h"
#include "host/core/method_dialogs.h"
#include "host/core/method_services.h"
#include "host/core/parameter_set.h"
#include "host/core/project_file.h"
#include "host/core/transfers.h"
#include "tests/support/host_session.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/recording_port.h"

namespace commission_test {
namespace {

using host::EditOutcome;

// The session with the host's services for action methods.
struct Host : OpenSession {
  // Members are constructed in declaration order, and each of these is built from members declared
  // above it: access from the session and the device's channel, runHost from session, access and
  // dialogs, and actions from runHost.
  host::LocalDevice device;
  host::DeviceAccess access{session, device.channel()};
  host::ScriptedDialogs dialogs{{}, {}};
  host::MethodRunHost runHost{session, access, dialogs};
  host::ActionRunner actions{runHost};
  host::HostSettings settings;

  // Each "NAME=VALUE" text becomes a request, and the whole list runs through one edit cycle with
  // this host's settings and action runner. Tests that use no port leave device null.
  std::vector<EditOutcome> edit(const std::vector<std::string>& assignments,
                                host::CommandPort* device = nullptr) {
    std::vector<host::EditRequest> requests;
    for (const std::string& a : assignments) requests.push_back(host::editRequestFromText(a));
    host::EditEnvironment environment{session, settings, actions, device, "en"};
    return host::runEditCycle(environment, requests);
  }
  // Both helpers dereference the value store's entry without a check, so they are only called with
  // names of existing variables.
  std::string text(const std::string& name) {
    return session.values().get(name)->getString().bytes();
  }
  long number(const std::string& name) { return session.values().get(name)->getLong(); }
};

// The names whose values differ between two states of the data set, also
// those only one of them holds; empty when they are the same.
std::vector<std::string> differingNames(const std::map<std::string, CDDCommonVariant>& a,
                                        const std::map<std::string, CDDCommonVariant>& b) {
  std::vector<std::string> names;
  for (const auto& [name, value] : a) {
    const auto it = b.find(name);
    // A name counts as differing when b lacks it, when the stored types differ, or when the values
    // differ; the type check comes first, so a value of a different type is reported whatever
    // operator!= would say.
    if (it == b.end() || it->second.getType() != value.getType() || it->second != value)
      names.push_back(name);
  }
  // This second pass adds only the names that b alone holds; names in both maps were already
  // judged in the first pass.
  for (const auto& [name, value] : b) {
    if (!a.count(name)) names.push_back(name);
  }
  return names;
}

// Each case runs its edits in a fresh Host. outcomes holds one entry per edit the cycle reached,
// so a count below the number of edits means it stopped at the refusal. In the no_such_thing case,
// three edits give two outcomes and phys_message=B is never tried. The high_hd case opens the lock
// first, so the refusal comes from the 0..1500 range and not from the lock.
TEST(EditCycle, RefusesWithTheReasonAndStopsThere) {
  const struct {
    std::vector<std::string> edits;
    size_t outcomes;
    const char* refusal;  // of the last outcome; "" accepted
  } cases[] = {
      {{"phys_tag_desc=TANK-07"}, 1, ""},
      {{"trans1_frequency_switch_low_hd=700"},
       1,
       "trans1_frequency_switch_low_hd: read-only while phys_write_locking is 5672"},
      {{"phys_write_locking=41613", "trans1_frequency_switch_low_hd=700"}, 2, ""},
      // At the default density switch the low-density points are invalid,
      // whatever the lock.
      {{"phys_write_locking=47250", "trans1_frequency_switch_low_ld=700"},
       2,
       "trans1_frequency_switch_low_ld: invalid while trans1_density_switch is 1 (>0,7 g/cm3)"},
      {{"phys_write_locking=41613", "trans1_frequency_switch_high_hd=5000"},
       2,
       "trans1_frequency_switch_high_hd: 5000 is outside 0..1500"},
      {{"phys_tag_desc=A", "no_such_thing=1", "phys_message=B"},
       2,
       "no_such_thing: no variable of this device"},
      {{"__TSR__BusAddress=127"}, 1, "__TSR__BusAddress: 127 is outside 0..126"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edits.back());
    Host host;
    const auto outcomes = host.edit(c.edits);
    ASSERT_EQ(outcomes.size(), c.outcomes);
    EXPECT_EQ(outcomes.back().refusal, c.refusal);
    // A refused outcome must carry an empty dataSet, meaning nothing from the refused edit entered
    // the data set.
    if (!outcomes.back().accepted()) {
      EXPECT_TRUE(outcomes.back().dataSet.empty());
    }
  }
}

TEST(EditCycle, RunsTheEditActionsAroundTheAssignment) {
  Host host;
  const auto outcomes =
      host.edit({"phys_write_locking=41613", "trans1_frequency_switch_low_hd=700"});
  ASSERT_TRUE(outcomes.back().accepted());
  const auto& lock = outcomes.front();
  // The lock edit records its two actions in order: the pre-edit remember action, then the
  // post-edit check.
  ASSERT_EQ(lock.actions.size(), 2U);
  EXPECT_EQ(lock.actions[0].first, "method_phys_write_locking_remember");
  EXPECT_EQ(lock.actions[1].first, "method_phys_write_locking_check");
  // The check keeps a recognised code and remembers it.
  EXPECT_EQ(host.number("var_locking_local"), 41613);
  EXPECT_EQ(host.number("trans1_frequency_switch_low_hd"), 700);
  // An unknown code is put back by the post-edit action.
  const auto odd = host.edit({"phys_write_locking=1234"});
  // The edit counts as accepted even though its value does not stay; acceptance is not proof that
  // the new value is held.
  EXPECT_TRUE(odd.back().accepted());
  EXPECT_EQ(host.number("phys_write_locking"), 41613);
}

TEST(EditCycle, OnlineWritesReadsBackAndFollowsTheRefreshRelation) {
  Host host;
  RecordingPort device(host.session);
  const auto outcomes = host.edit({"phys_write_locking=52391"}, &device);
  ASSERT_TRUE(outcomes.back().accepted()) << outcomes.back().refusal;
  // The checks read the device's values first (the variable and what its
  // attributes depend on); then write, read back and the refresh
  // relation's re-read.
  ASSERT_GE(device.sent.size(), 4U);
  EXPECT_EQ(device.sent.front(), "read_phys_write_locking");
  EXPECT_EQ(std::vector<std::string>(device.sent.end() - 3, device.sent.end()),
            (std::vector<std::string>{"write_phys_write_locking", "read_phys_write_locking",
                                      "read_trans1_overfill_protection"}));
  // The bound i + 3 < size stops before the final three commands, so only the checking reads
  // before the write are required to be reads.
  for (size_t i = 0; i + 3 < device.sent.size(); ++i)
    EXPECT_EQ(device.sent[i].rfind("read_", 0), 0U) << device.sent[i];
  // The outcome records three commands, as many as the write, read-back and re-read at the end.
  EXPECT_EQ(outcomes.back().commands.size(), 3U);

  RecordingPort refusing(host.session);
  // The port refuses this one command. The cycle marks the outcome failed, adds the command and
  // the port's error to the refusal, and stops before phys_message is tried.
  refusing.failing = "write_phys_tag_desc";
  const auto failed = host.edit({"phys_tag_desc=TANK-07", "phys_message=never"}, &refusing);
  ASSERT_EQ(failed.size(), 1U);
  EXPECT_TRUE(failed.back().failed);
  EXPECT_EQ(failed.back().refusal, "phys_tag_desc: write_phys_tag_desc: access denied (0xB6)");
  // The read back still runs: the data set learns what the device holds.
  EXPECT_EQ(refusing.sent.back(), "read_phys_tag_desc");
}

// The host's method services, but the run's result is a refusal: the
// method does all it does and ends negative.
class RefusingServices final : public MethodServices {
 public:
  // The wrapper owns the services it wraps and forwards every call to them except GetResult.
  // GetResult returns -3 whatever SetResult stored, so the method's services and dialogs run as
  // usual while the run reports a negative result.
  explicit RefusingServices(MethodServices* inner) : inner_(inner) {}
  void Initialize(CalculationContext* c, CalcHost* h, CDDDefinition* m, MethodArgument a) override {
    inner_->Initialize(c, h, m, a);
  }
  void SetLocals(CVBCollection* locals) override { inner_->SetLocals(locals); }
  int GetResult() override { return -3; }
  void SetResult(int result) override { inner_->SetResult(result); }
  bool IsAbortRequested() override { return inner_->IsAbortRequested(); }
  void NotifyAbort(int reason) override { inner_->NotifyAbort(reason); }
  int Acknowledge(const CStrPP& t, int o) override { return inner_->Acknowledge(t, o); }
  void ShowMessage(const CStrPP& t, int o) override { inner_->ShowMessage(t, o); }
  int EditVariable(const CStrPP& p, int o, const CStrPP& v) override {
    return inner_->EditVariable(p, o, v);
  }
  bool AssignInt(const CStrPP& v, long x) override { return inner_->AssignInt(v, x); }
  long GetIntValue(const CStrPP& v) override { return inner_->GetIntValue(v); }
  bool AssignLong(const CStrPP& v, long x) override { return inner_->AssignLong(v, x); }
  long GetLongValue(const CStrPP& v) override { return inner_->GetLongValue(v); }
  int ClosingCall() override { return inner_->ClosingCall(); }
  int ReadCommand(const CStrPP& c) override { return inner_->ReadCommand(c); }
  int WriteCommand(const CStrPP& c) override { return inner_->WriteCommand(c); }

 private:
  // Owned by the wrapper and destroyed with it.
  std::unique_ptr<MethodServices> inner_;
};

// An edit whose pre- or post-edit action ends negative leaves the data set
// as it was before the edit: not the device's value the checks read, not
// the new value, not what the actions set.
TEST(EditCycle, AnActionEndingNegativeLeavesTheDataSetAsItWas) {
  // For an edit of phys_write_locking, the remember action runs first and the check second, as the
  // previous tests show. So run 1 is the pre-edit action and run 2 is the post-edit one.
  const struct {
    const char* action;
    int refusedRun;  // the method run, counted from 1, that ends negative
  } cases[] = {{"pre-edit action method_phys_write_locking_remember", 1},
               {"post-edit action method_phys_write_locking_check", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Host host;
    host::DeviceAccessPort device(host.access);
    // The factory is called once per method run. The mutable counter picks the run numbered
    // refusedRun to be wrapped, and every other run gets the plain host services.
    host.session.methodServicesFactory = [&, runs = 0](CalculationContext*) mutable {
      MethodServices* services = new host::HostMethodServices(host.runHost);
      return ++runs == c.refusedRun ? new RefusingServices(services) : services;
    };
    // The data set's lock is not the device's (5672).
    host.set("phys_write_locking", 47250);
    // The snapshot is taken after the set, so the comparison checks only what the refused edit
    // left behind, including the device's 5672 that the checks read.
    const auto before = host.session.values().all();
    const auto outcomes = host.edit({"phys_write_locking=52391"}, &device);
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_TRUE(outcomes.back().failed);
    EXPECT_EQ(outcomes.back().refusal, std::string("phys_write_locking: the ") + c.action +
                                           " ended with -3; the data set is unchanged");
    EXPECT_TRUE(outcomes.back().dataSet.empty());
    // differingNames is used instead of == so that a failure names the variables that changed.
    EXPECT_EQ(differingNames(before, host.session.values().all()), std::vector<std::string>{});
  }
}

TEST(ProjectFile, KeepsTheDataSetAndRefusesBadFilesWhole) {
  identity_test::TempDir dir;
  const std::string path = dir.file("p.json");
  {
    Host host;
    host.edit({"phys_tag_desc=TANK-07", "trans1_time_delay_cover=5", "__TSR__BusAddress=7"});
    host::saveProject(path, host.session.values(), host.settings);
  }
  Host fresh;
  const host::HostSettings settings = host::loadProject(path, fresh.session);
  EXPECT_EQ(settings.busAddress, 7);
  EXPECT_EQ(fresh.text("phys_tag_desc"), "TANK-07");
  EXPECT_EQ(fresh.session.values().get("trans1_time_delay_cover")->getDouble(), 5.0);

  const std::string good = identity_test::readFile(path);
  const struct {
    std::string text;
    const char* says;
  } bad[] = {
      {"{\"format\": \"ddhost-project\",\n \"version\": 1, x}", ":2:"},
      {"{\"format\": \"ddhost-project\", \"version\": 2}", "version 2"},
      {"{\"format\": \"something\", \"version\": 1}", "not a ddhost project"},
      {"{\"format\": \"ddhost-project\", \"version\": 1, \"values\": "
       "{\"trans1_density_switch\": {\"int\": 256}, \"phys_tag_desc\": {\"string\": "
       "\"X\"}}}",
       "256 does not fit the type (0..255)"},
      {"{\"format\": \"ddhost-project\", \"version\": 1, \"values\": {\"nothing\": {\"int\": 1}}}",
       "'nothing' is no variable"},
      {"{\"format\": \"ddhost-project\", \"version\": 1, \"host\": {\"__TSR__BusAddress\": "
       "{\"int\": 200}}}",
       "200 is outside 0..126"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    identity_test::writeFile(path, c.text);
    Host other;
    const auto before = other.session.values().all();
    try {
      host::loadProject(path, other.session);
      ADD_FAILURE() << "taken";
    } catch (const host::UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // Every message begins with the file's path, so a person can tell which file was refused.
      EXPECT_EQ(std::string(e.what()).rfind(path, 0), 0U) << e.what();
    }
    EXPECT_EQ(other.session.values().all(), before);
    // A failed load must leave both the session and the file unchanged.
    EXPECT_EQ(identity_test::readFile(path), c.text);  // left as it is
  }
  (void)good;
}

TEST(Transfers, UploadReadsTheUploadListOnceACommand) {
  Host host;
  RecordingPort device(host.session);
  std::vector<size_t> progress;
  // Each progress report's done count is collected, and the last one must equal the length of the
  // upload list.
  const host::TransferResult result =
      host::uploadFromDevice(host.session, host.actions, device,
                             [&](const host::TransferProgress& p) { progress.push_back(p.done); });
  EXPECT_TRUE(result.ok());
  ASSERT_EQ(result.actions.size(), 1U);
  EXPECT_EQ(result.actions[0].first, "pre_read_download_variables");
  const auto list = host::parameterListVariables(host.session, host::kUploadList);
  EXPECT_EQ(result.moved.size(), list.size());
  std::vector<std::string> unique = device.sent;
  // Sorting puts equal commands next to each other, and std::unique returns end() only when no
  // neighbours are equal, which proves no command was sent twice.
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "a command sent twice";
  for (const std::string& command : device.sent) EXPECT_EQ(command.rfind("read_", 0), 0U);
  EXPECT_EQ(progress.back(), list.size());
}

TEST(Transfers, UploadWhosePreReadActionFailsReadsNothing) {
  Host host;
  host.runHost.abortAfter = 1;  // the operator aborts the pre-read action
  RecordingPort device(host.session);
  const auto before = host.session.values().all();
  const host::TransferResult result = host::uploadFromDevice(host.session, host.actions, device);
  ASSERT_EQ(result.actions.size(), 1U);
  EXPECT_EQ(result.actions[0].first, "pre_read_download_variables");
  // The action's negative code reappears verbatim in the error text. Nothing is sent, read or
  // moved, and the data set keeps every value.
  EXPECT_LT(result.actions[0].second, 0);
  EXPECT_EQ(result.errors,
            (std::vector<std::string>{"action pre_read_download_variables ended with " +
                                      std::to_string(result.actions[0].second)}));
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(device.sent.empty());
  EXPECT_TRUE(result.commands.empty());
  EXPECT_TRUE(result.moved.empty());
  EXPECT_EQ(differingNames(before, host.session.values().all()), std::vector<std::string>{});
}

TEST(Transfers, DownloadRunsTheWriteActionsAroundTheWrites) {
  Host host;
  RecordingPort device(host.session);
  const host::TransferResult result = host::downloadToDevice(host.session, host.actions, device);
  std::vector<std::string> actions;
  for (const auto& [method, code] : result.actions) actions.push_back(method);
  // The writes happen between the pre-write action and the post-write action, with three method
  // actions in between, in this order.
  EXPECT_EQ(actions, (std::vector<std::string>{"pre_write_upload_variables", "meth_write_ser_num",
                                               "meth_trans1_frequency", "meth_standard_unlock",
                                               "post_write_upload_variables"}));
  // The write lock is read before the first action and read back at the
  // end; everything between is written.
  ASSERT_GE(device.sent.size(), 3U);
  EXPECT_EQ(device.sent[0], "read_phys_write_locking");
  EXPECT_EQ(device.sent[1], "read_phys_write_locking_DIAGNOSTIC");
  EXPECT_EQ(device.sent.back(), "read_phys_write_locking");
  // The loop skips the two opening reads and the final read-back; every command between them must
  // be a write.
  for (size_t i = 2; i + 1 < device.sent.size(); ++i)
    EXPECT_EQ(device.sent[i].rfind("write_", 0), 0U) << device.sent[i];
  // Every variable of the download list is reported as moved.
  EXPECT_EQ(result.moved.size(),
            host::parameterListVariables(host.session, host::kDownloadList).size());
}

TEST(Compare, ShowsExactlyWhatDiffersAndKeepsTheDataSet) {
  Host host;
  RecordingPort device(host.session);
  // A fresh Host and a RecordingPort agree, so no row differs.
  auto rows = host::compareWithDevice(host.session, device, "en");
  for (const auto& row : rows) EXPECT_FALSE(row.differs) << row.name;

  // The port moves no value: what the data set holds is the device's too,
  // until the data set changes.
  host.edit({"trans1_time_delay_cover=5"});
  const auto before = host.session.values().all();
  RecordingPort stale(host.session);
  rows = host::compareWithDevice(host.session, stale, "en");
  EXPECT_EQ(host.session.values().all(), before);
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](auto& r) { return r.differs; }));
  EXPECT_TRUE(
      host::sameDeviceValue(CDDCommonVariant(0.1), CDDCommonVariant(static_cast<double>(0.1f))));
  EXPECT_FALSE(host::sameDeviceValue(CDDCommonVariant(5.0), CDDCommonVariant(0.5)));
}

// Against the simulated device, whose values the reads bring into the
// value store: the comparison shows them and leaves the data set as it was.
TEST(Compare, LeavesTheDevicesValuesOutOfTheDataSet) {
  Host host;
  host::DeviceAccessPort device(host.access);
  // These edits pass no port, so only the data set changes and the simulated device keeps its own
  // values.
  host.edit({"trans1_time_delay_cover=5", "phys_tag_desc=OFFLINE"});
  const auto before = host.session.values().all();
  // With phys_tag_desc passed in the extra list, the rows include it alongside
  // trans1_time_delay_cover, as the assertion below requires.
  const auto rows = host::compareWithDevice(host.session, device, "en", {"phys_tag_desc"});
  EXPECT_EQ(differingNames(before, host.session.values().all()), std::vector<std::string>{});
  std::map<std::string, host::ComparedParameter> byName;
  for (const auto& row : rows) byName.emplace(row.name, row);
  ASSERT_TRUE(byName.count("trans1_time_delay_cover") && byName.count("phys_tag_desc"));
  const auto& delay = byName.at("trans1_time_delay_cover");
  EXPECT_TRUE(delay.differs);
  // The row holds both sides: the data set's 5 and "OFFLINE", and the device's 0.5 and empty tag.
  EXPECT_EQ(delay.offline->getDouble(), 5.0);
  EXPECT_EQ(delay.device->getDouble(), 0.5);
  const auto& tag = byName.at("phys_tag_desc");
  EXPECT_TRUE(tag.differs);
  EXPECT_EQ(tag.offline->getString().bytes(), "OFFLINE");
  EXPECT_EQ(tag.device->getString().bytes(), "");
}

TEST(ParameterSet, RoundTripsByteForByteAndRefusesWhole) {
  identity_test::TempDir dir;
  for (const char* extension : {".json", ".csv"}) {
    SCOPED_TRACE(extension);
    const std::string first = dir.file(std::string("a") + extension);
    const std::string second = dir.file(std::string("b") + extension);
    Host host;
    // The tag contains quotes and a comma to exercise the CSV quoting on the round trip. The lock
    // is set before the frequency so that 700 is accepted.
    host.edit({"phys_tag_desc=Tank \"7\", left", "trans1_time_delay_cover=0.7",
               "phys_write_locking=41613", "trans1_frequency_switch_low_hd=700"});
    host::exportParameterSet(host.session, first);
    Host other;
    // The import into a fresh Host returns a non-empty list of changes, and the quoted tag arrives
    // unaltered.
    const auto changes = host::importParameterSet(other.session, first);
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(other.text("phys_tag_desc"), "Tank \"7\", left");
    host::exportParameterSet(other.session, second);
    EXPECT_EQ(identity_test::readFile(first), identity_test::readFile(second));
    // Only device parameters: no host settings, no placeholders.
    EXPECT_EQ(identity_test::readFile(first).find("CommError"), std::string::npos);
    EXPECT_EQ(identity_test::readFile(first).find("__TSR__"), std::string::npos);
  }
  const std::string csv = dir.file("bad.csv");
  identity_test::writeFile(
      csv,
      "name,type,value\nphys_tag_desc,string,\"OK\"\ntrans1_frequency_switch_low_hd,int,5000\n");
  Host host;
  const auto before = host.session.values().all();
  try {
    host::importParameterSet(host.session, csv);
    ADD_FAILURE() << "taken";
  } catch (const host::UsageError& e) {
    EXPECT_EQ(std::string(e.what()),
              csv + ":3: trans1_frequency_switch_low_hd: 5000 is outside 0..1500");
  }
  EXPECT_EQ(host.session.values().all(), before);
  // An extension other than .json or .csv is refused for export.
  EXPECT_THROW(host::exportParameterSet(host.session, dir.file("x.txt")), host::UsageError);
  // A name that never appears in an export, CommErrorSetting, is refused on import as well.
  identity_test::writeFile(csv, "name,type,value\nCommErrorSetting,int,1\n");
  EXPECT_THROW(host::importParameterSet(host.session, csv), host::UsageError);
}

}  // namespace
}  // namespace commission_test
