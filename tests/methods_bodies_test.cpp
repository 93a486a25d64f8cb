// What the method bodies do to the values and the device, for the cases
// that decide their branches. Each case presets values, runs one method and
// compares the assignments and commands it made, in order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/methods_recording_host.h"

namespace {

using methods_test::MethodsHost;
using Calls = std::vector<std::string>;

// These are the 26 error range names in the order the post-edit action assigns them.
// assignmentsOfColumn relies on this order, and errorRangesAt relies on the names.
const char* const kErrorRanges[] = {
    "CommError_0000_009F", "CommError_00A0_00A0", "CommError_00A1_00A1", "CommError_00A2_00A2",
    "CommError_00A3_00A7", "CommError_00A8_00A8", "CommError_00A9_00A9", "CommError_00AA_00AF",
    "CommError_00B0_00B0", "CommError_00B1_00B1", "CommError_00B2_00B2", "CommError_00B3_00B3",
    "CommError_00B4_00B4", "CommError_00B5_00B5", "CommError_00B6_00B6", "CommError_00B7_00B7",
    "CommError_00B8_00B8", "CommError_00B9_00B9", "CommError_00BA_00BF", "CommError_00C0_00C0",
    "CommError_00C1_00C1", "CommError_00C2_00C2", "CommError_00C3_00C3", "CommError_00C4_00C7",
    "CommError_00C8_00CF", "CommError_00D0_00FF"};

// The default-handling column: these ranges are not checked.
bool uncheckedByDefault(const std::string& range) {
  // Exactly these four of the 26 ranges get 0 in the default column; all others get 1.
  return range == "CommError_00B0_00B0" || range == "CommError_00B2_00B2" ||
         range == "CommError_00B5_00B5" || range == "CommError_00B8_00B8";
}

// Returns the value a range holds under a summary setting. A summary of 0 sets every range to 0
// and 1 sets every range to 1. Any other value, 2 or 3 alike, gives the default pattern. For
// example, column(2, "CommError_00B0_00B0") is 0 and column(2, "CommError_00B1_00B1") is 1.
int column(int summary, const std::string& range) {
  if (summary == 0) return 0;
  if (summary == 1) return 1;
  return uncheckedByDefault(range) ? 0 : 1;
}

// Builds preset values for all 26 ranges under one summary. The map orders them by name, which
// matters only for lookups, not for the expected call order.
std::map<std::string, long> errorRangesAt(int summary) {
  std::map<std::string, long> values;
  for (const char* range : kErrorRanges) values[range] = column(summary, range);
  return values;
}

// Builds the expected AssignInt calls for all 26 ranges in table order, formatted as the recording
// writes them. For summary 2 the first entries are "AssignInt(CommError_0000_009F,1)" and
// "AssignInt(CommError_00A0_00A0,1)".
Calls assignmentsOfColumn(int summary) {
  Calls calls;
  for (const char* range : kErrorRanges) {
    calls.push_back(std::string("AssignInt(") + range + "," +
                    std::to_string(column(summary, range)) + ")");
  }
  return calls;
}

// Joins two expected call lists. left is taken by value, so neither operand changes, and the case
// table can chain literals with generated lists.
Calls operator+(Calls left, const Calls& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// Returns values with each entry of more added or overriding. For example, errorRangesAt(1) with
// CommError_00B0_00B0 set to 0 matches none of the three columns.
std::map<std::string, long> with(std::map<std::string, long> values,
                                 const std::map<std::string, long>& more) {
  for (const auto& [name, value] : more) values[name] = value;
  return values;
}

// Describes one run of one method. what names the case in the trace, preset seeds the host's
// values before the run, and effects is the complete ordered list of filtered calls.
struct BodyCase {
  const char* what;
  const char* method;
  std::map<std::string, long> preset;
  // Assignments and commands (and messages, where the method shows one), in order.
  Calls effects;
};

// The table is built once on the first call and shared by every later call. In the revision cases
// the characters are preset as their char codes and only digits count: '0','1','.','0','2' give
// 0102, assigned as 102, while five non-digits give 0. The remember action copies
// phys_write_locking to var_locking_local. The check keeps 5672 but replaces an unknown code with
// the remembered one.
const std::vector<BodyCase>& bodyCases() {
  // The pre_edit_CommErrorSetting cases first expect the old setting saved to CommErrorSettingSav.
  // A setting of 3 is then kept. Any other setting becomes the column the ranges match, or 3 when
  // they match none. The post_edit_CommErrorSetting cases expect the ranges rewritten to the
  // chosen column. Newly choosing 0 or 2 also sets ShowIgnoredErrors, and only a newly chosen 2
  // clears the delays. A setting of 3 shows only the message.
  static const std::vector<BodyCase> cases = {
      {"revision 01.02",
       "GetNumericSoftwareRevision",
       {{"phys_software_rev_001", '0'},
        {"phys_software_rev_002", '1'},
        {"phys_software_rev_003", '.'},
        {"phys_software_rev_004", '0'},
        {"phys_software_rev_005", '2'}},
       {"ReadCommand(read_phys_software_rev_numeric)", "AssignInt(phys_software_rev_numeric,102)"}},
      {"revision without digits",
       "GetNumericSoftwareRevision",
       {{"phys_software_rev_001", 'V'},
        {"phys_software_rev_002", '/'},
        {"phys_software_rev_003", ':'},
        {"phys_software_rev_004", ' '},
        {"phys_software_rev_005", 'x'}},
       {"ReadCommand(read_phys_software_rev_numeric)", "AssignInt(phys_software_rev_numeric,0)"}},
      {"reset of the parameters",
       "method_phys_factory_reset_params",
       {},
       {"Acknowledge(Factory Reset  |de|R\xfc"
        "cksetzen in Auslieferzustand  |fr|Remise \xe0 l'\xe9tat de livraison  |it|Reset allo "
        "stato d fornitura  |es|Reposici\xf3n al estado original de suministro,0)",
        "AssignInt(phys_factory_reset,1)", "WriteCommand(write_phys_factory_reset)"}},
      {"warm start",
       "method_phys_factory_reset_warm",
       {},
       {"Acknowledge(Warm start|de|Warmstart|fr|D\xe9marrage \xe0 chaud|it|Avvio a "
        "caldo|sp|Arranque en caliente,0)",
        "AssignInt(phys_factory_reset,3158)", "WriteCommand(write_phys_factory_reset)"}},
      {"bus address",
       "method_phys_factory_reset_address",
       {},
       {"AssignInt(phys_factory_reset,9607)", "WriteCommand(write_phys_factory_reset)"}},
      {"device specific: the user's code is sent",
       "method_phys_factory_reset_device_specific",
       {},
       {"EditVariable(Reset  |de|R\xfc"
        "cksetzen  |fr|Remise \xe0 z\xe9ro  |it|Reset  |es|Reset,0,phys_factory_reset)",
        "WriteCommand(write_phys_factory_reset)"}},
      {"good simulated status in auto mode",
       "method_set_status_limit_func1_DI",
       {{"func1_DI_simulate_status_quality", 48},
        {"func1_DI_target_mode", 8},
        {"func1_DI_out_status_quality", 32}},
       {"AssignInt(func1_DI_simulate_status_limit,0)"}},
      {"good output status in manual mode",
       "method_set_status_limit_func1_DI",
       {{"func1_DI_simulate_status_quality", 0},
        {"func1_DI_target_mode", 16},
        {"func1_DI_out_status_quality", 32}},
       {"AssignInt(func1_DI_out_status_limit,0)"}},
      {"uncertain output status in manual mode",
       "method_set_status_limit_func1_DI",
       {{"func1_DI_target_mode", 16}, {"func1_DI_out_status_quality", 64}},
       {}},
      {"remember the lock",
       "method_phys_write_locking_remember",
       {{"phys_write_locking", 41613}},
       {"AssignInt(var_locking_local,41613)"}},
      {"standard unlock is kept",
       "method_phys_write_locking_check",
       {{"phys_write_locking", 5672}, {"var_locking_local", 0}},
       {"AssignInt(var_locking_local,5672)"}},
      {"unknown lock code is replaced",
       "method_phys_write_locking_check",
       {{"phys_write_locking", 1234}, {"var_locking_local", 52391}},
       {"AssignInt(phys_write_locking,52391)"}},
      {"serial number",
       "meth_write_ser_num",
       {},
       {"AssignInt(phys_write_locking,47250)", "WriteCommand(write_phys_write_locking)",
        "WriteCommand(write_phys_device_ser_num)",
        "WriteCommand(write_trans1_frequency_air_base)"}},
      {"frequencies at low density",
       "meth_trans1_frequency",
       {{"trans1_density_switch", 0}},
       {"AssignInt(phys_write_locking,47250)", "WriteCommand(write_phys_write_locking)",
        "WriteCommand(write_trans1_density_switch)",
        "WriteCommand(write_trans1_frequency_switch_low_ld)",
        "WriteCommand(write_trans1_frequency_switch_high_ld)",
        "AssignInt(phys_write_locking,41613)", "WriteCommand(write_phys_write_locking)"}},
      {"frequencies at high density: nothing is sent",
       "meth_trans1_frequency",
       {{"trans1_density_switch", 1}},
       {}},
      {"standard unlock",
       "meth_standard_unlock",
       {},
       {"AssignInt(phys_write_locking,5672)", "WriteCommand(write_phys_write_locking)"}},
      {"standard overfill protection unlocks",
       "PostEdit_trans1_overfill_protection",
       {{"trans1_overfill_protection", 0}},
       {"AssignInt(phys_write_locking,5672)"}},
      {"other overfill protection locks",
       "PostEdit_trans1_overfill_protection",
       {{"trans1_overfill_protection", 1}},
       {"AssignInt(phys_write_locking,0)"}},
      {"standard communication parameters",
       "pre_edit_CommParam",
       {{"PROFIBUS_Profile_Features_Supported", 1},
        {"PROFIBUS_Features_Supported", 0},
        {"PROFIBUS_Poll_Timeout", 0}},
       {"AssignLong(CommParamSetting,0)"}},
      {"poll timeout set",
       "pre_edit_CommParam",
       {{"PROFIBUS_Profile_Features_Supported", 1}, {"PROFIBUS_Poll_Timeout", 5}},
       {"AssignLong(CommParamSetting,1)"}},
      {"reset communication parameters",
       "method_reset_communication_parameter",
       {},
       {"ShowMessage(Communicatin parameters reset to default,0)",
        "AssignLong(PROFIBUS_Profile_Features_Supported,1)",
        "AssignLong(PROFIBUS_Features_Supported,0)", "AssignLong(PROFIBUS_Poll_Timeout,0)"}},
      {"user specific errors stay",
       "pre_edit_CommErrorSetting",
       with(errorRangesAt(1), {{"CommErrorSetting", 3}}),
       {"AssignInt(CommErrorSettingSav,3)"}},
      {"all errors ignored",
       "pre_edit_CommErrorSetting",
       with(errorRangesAt(0), {{"CommErrorSetting", 1}}),
       {"AssignInt(CommErrorSettingSav,1)", "AssignLong(CommErrorSetting,0)"}},
      {"all errors checked",
       "pre_edit_CommErrorSetting",
       with(errorRangesAt(1), {{"CommErrorSetting", 0}}),
       {"AssignInt(CommErrorSettingSav,0)", "AssignLong(CommErrorSetting,1)"}},
      {"default handling",
       "pre_edit_CommErrorSetting",
       with(errorRangesAt(2), {{"CommErrorSetting", 1}}),
       {"AssignInt(CommErrorSettingSav,1)", "AssignLong(CommErrorSetting,2)"}},
      {"one range off every pattern",
       "pre_edit_CommErrorSetting",
       with(errorRangesAt(1), {{"CommErrorSetting", 1}, {"CommError_00B0_00B0", 0}}),
       {"AssignInt(CommErrorSettingSav,1)", "AssignLong(CommErrorSetting,3)"}},
      {"ignore all, newly chosen",
       "post_edit_CommErrorSetting",
       {{"CommErrorSetting", 0}, {"CommErrorSettingSav", 2}},
       Calls{"AssignLong(CommError_ShowIgnoredErrors,1)"} + assignmentsOfColumn(0) +
           Calls{"ShowMessage(CommErrorSetting = <CommErrorSetting VARIABLE>,0)"}},
      {"check all",
       "post_edit_CommErrorSetting",
       {{"CommErrorSetting", 1}, {"CommErrorSettingSav", 0}},
       assignmentsOfColumn(1) +
           Calls{"ShowMessage(CommErrorSetting = <CommErrorSetting VARIABLE>,0)"}},
      {"default handling, newly chosen",
       "post_edit_CommErrorSetting",
       {{"CommErrorSetting", 2}, {"CommErrorSettingSav", 3}},
       Calls{"AssignLong(CommError_ShowIgnoredErrors,1)", "AssignLong(CommError_Delay_Read,0)",
             "AssignLong(CommError_Delay_Write,0)"} +
           assignmentsOfColumn(2) +
           Calls{"ShowMessage(CommErrorSetting = <CommErrorSetting VARIABLE>,0)"}},
      {"default handling, unchanged",
       "post_edit_CommErrorSetting",
       {{"CommErrorSetting", 2}, {"CommErrorSettingSav", 2}},
       assignmentsOfColumn(2) +
           Calls{"ShowMessage(CommErrorSetting = <CommErrorSetting VARIABLE>,0)"}},
      {"user specific: only the message",
       "post_edit_CommErrorSetting",
       {{"CommErrorSetting", 3}, {"CommErrorSettingSav", 1}},
       {"ShowMessage(CommErrorSetting = <CommErrorSetting VARIABLE>,0)"}},
      {"lock read before download",
       "pre_read_download_variables",
       {},
       {"ReadCommand(read_phys_write_locking)"}},
      {"lock remembered before upload",
       "pre_write_upload_variables",
       {{"phys_write_locking_DIAGNOSTIC", 41613}},
       {"AssignInt(phys_write_locking_BACKUP,41613)"}},
      {"lock restored after upload",
       "post_write_upload_variables",
       {{"phys_write_locking_BACKUP", 41613}},
       {"AssignInt(phys_write_locking,41613)", "WriteCommand(write_phys_write_locking)"}},
  };
  // The frequency method acts only when the density switch is 0: it unlocks, writes the switch and
  // both frequency values, then writes the lock back. Overfill protection 0 assigns 5672 and 1
  // assigns 0. Communication parameters 1, 0, 0 give setting 0, while a poll timeout of 5 gives 1.
  return cases;
}

// Each case gets a fresh host, so no values or calls carry over. The host's result is preset to 3
// and must come back unchanged, so none of these runs leaves a different result. Reads are
// filtered out, which leaves assignments, commands and dialogs in their order.
TEST(MethodsBodies, EffectsOfEachCase) {
  for (const BodyCase& c : bodyCases()) {
    SCOPED_TRACE(std::string(c.method) + ": " + c.what);
    MethodsHost host;
    host.recording.values = c.preset;
    host.recording.result = 3;
    EXPECT_EQ(host.run(c.method), 3);
    EXPECT_EQ(host.recording.only({"Assign", "ReadCommand", "WriteCommand", "Acknowledge",
                                   "EditVariable", "ShowMessage"}),
              c.effects);
  }
}

// Each read of the source is its own call: a digit is read three times, a
// character below '0' once, one above '9' twice.
TEST(MethodsBodies, RevisionCharactersAreReadOncePerComparison) {
  MethodsHost host;
  host.recording.values = {{"phys_software_rev_001", '7'},
                           {"phys_software_rev_002", '.'},
                           {"phys_software_rev_003", 'A'}};
  host.run("GetNumericSoftwareRevision");
  // Only the first three characters are preset; the result 7 shows that the unset fourth and fifth
  // characters add no digit.
  EXPECT_EQ(host.recording.count("GetIntValue(phys_software_rev_001)"), 3u);
  EXPECT_EQ(host.recording.count("GetIntValue(phys_software_rev_002)"), 1u);
  EXPECT_EQ(host.recording.count("GetIntValue(phys_software_rev_003)"), 2u);
  EXPECT_EQ(host.recording.value("phys_software_rev_numeric"), 7);
}

TEST(MethodsBodies, DensityIsReadTwiceAndHighDensitySendsNothing) {
  MethodsHost host;
  host.recording.values = {{"trans1_density_switch", 1}};
  host.run("meth_trans1_frequency");
  // This is the complete call list. The switch value 1 leads to no assignment, command or
  // ClosingCall, and the run ends with GetResult and the services' destruction.
  EXPECT_EQ(host.recording.calls,
            (Calls{"CreateMethodServices", "Initialize(meth_trans1_frequency)",
                   "GetIntValue(trans1_density_switch)", "GetIntValue(trans1_density_switch)",
                   "GetResult", "~MethodServices"}));
}

TEST(MethodsBodies, CommParamStopsAtTheFirstMismatch) {
  MethodsHost host;
  // A profile features value of 0 fails the first comparison, so the two other parameters are
  // never read.
  host.recording.values = {{"PROFIBUS_Profile_Features_Supported", 0}};
  host.run("pre_edit_CommParam");
  EXPECT_EQ(host.recording.only({"GetIntValue", "GetLongValue"}),
            (Calls{"GetLongValue(PROFIBUS_Profile_Features_Supported)"}));
}

TEST(MethodsBodies, AbortedEditSendsNoReset) {
  MethodsHost host;
  host.recording.abortFromQuestion = 1;
  // With abortFromQuestion set to 1 the run returns -2, and neither the reset write nor any
  // closing call is recorded.
  EXPECT_EQ(host.run("method_phys_factory_reset_device_specific"), -2);
  EXPECT_TRUE(host.recording.only({"WriteCommand", "ClosingCall"}).empty());
}

TEST(MethodsBodies, AbortAfterRestoringTheLockSkipsTheClosingCall) {
  MethodsHost host;
  host.recording.abortFromQuestion = 1;
  EXPECT_EQ(host.run("post_write_upload_variables"), -2);
  const Calls& calls = host.recording.calls;
  // Taking the tail needs at least six recorded calls. It shows the lock write first, then the
  // abort check, NotifyAbort(0), SetResult(-2) and teardown, with no ClosingCall among them.
  const Calls tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail, (Calls{"WriteCommand(write_phys_write_locking)", "IsAbortRequested",
                         "NotifyAbort(0)", "SetResult(-2)", "GetResult", "~MethodServices"}));
}

TEST(MethodsBodies, ClosingCallsWhereTheMethodsHaveThem) {
  // These are the ClosingCall counts with an unchanged host: the two factory reset methods close
  // twice, the revision and abort methods once, and the rest never.
  const std::pair<const char*, size_t> expected[] = {
      {"method_phys_factory_reset_params", 2},
      {"method_phys_factory_reset_address", 2},
      {"GetNumericSoftwareRevision", 1},
      {"meth_abort", 1},
      {"meth_write_ser_num", 0},
      {"meth_standard_unlock", 0},
      {"post_edit_CommErrorSetting", 0},
      {"method_set", 0},
  };
  for (const auto& [method, closingCalls] : expected) {
    MethodsHost host;
    host.run(method);
    EXPECT_EQ(host.recording.count("ClosingCall"), closingCalls) << method;
  }
}

// Values assigned by one run are what a later run reads: the pre-edit
// action saves the setting the post-edit action compares with.
TEST(MethodsBodies, PreAndPostEditShareTheSavedSetting) {
  MethodsHost host;
  // With the default pattern and setting 1, the pre-edit action saves 1 and rewrites the setting
  // to 2.
  host.recording.values = with(errorRangesAt(2), {{"CommErrorSetting", 1}});
  host.run("pre_edit_CommErrorSetting");
  EXPECT_EQ(host.recording.value("CommErrorSetting"), 2);
  EXPECT_EQ(host.recording.value("CommErrorSettingSav"), 1);

  // The user keeps the shown summary: it differs from the saved one.
  host.run("post_edit_CommErrorSetting");
  // Setting 2 against the saved 1 takes the newly-chosen path, so ShowIgnoredErrors is set and the
  // ranges get the default column.
  EXPECT_EQ(host.recording.value("CommError_ShowIgnoredErrors"), 1);
  EXPECT_EQ(host.recording.value("CommError_00B0_00B0"), 0);
  EXPECT_EQ(host.recording.value("CommError_00B1_00B1"), 1);
}

TEST(MethodsBodies, AbortMessageIsTheDevicesText) {
  MethodsHost host;
  host.run("meth_abort");
  // meth_abort sets local_abort to 1 and acknowledges exactly one text, compared as Windows-1252
  // bytes including its line breaks.
  EXPECT_EQ(host.recording.value("local_abort"), 1);
  EXPECT_EQ(host.recording.only({"Acknowledge"}),
            (Calls{"Acknowledge(Process was aborted,\nsettings are possibly not completed.   "
                   "|de|Vorgang wurde abgebrochen,\nEinstellungen sind m\xf6glicherweise nicht   "
                   "vollst\xe4ndig.   |fr|Le proc\xe9"
                   "d\xe9 a \xe9t\xe9 arr\xeat\xe9,\nles r\xe9glages sont probablement "
                   "incomplets.   |it|Interruzione dell'operazione\nprobabilmente dovuta ad "
                   "impostazioni   incomplete.  |es|Procedimiento interrumpido.\nEs posible que "
                   "los ajustes no est\xe9n   completos.,0)"}));
}

}  // namespace
