// The host's DP-V1 path on the real module against a stand-in device: the
// directory read once, slot and absolute index of each command, the record
// codec, every malformed answer refused, and the module's CommError_*
// settings deciding what a negative response does.
#include "host/core/device_access.h"

#include <gtest/gtest.h>

#include <random>

#include "host/core/comm_error_policy.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/method_dialogs.h"
#include "host/core/method_services.h"
#include "host/core/null_method_services.h"
#include "host/core/record_codec.h"
#include "host/core/unsigned_long.h"
#include "tests/support/fake_pa_channel.h"

namespace {

using namespace host;
using Bytes = std::vector<std::uint8_t>;

// Makes a record from the raw characters of text, with no terminator and no padding added.
Bytes ascii(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class DeviceAccessTest : public ::testing::Test {
 protected:
  // The session is opened before any test runs. The pause hook only records each requested delay
  // in milliseconds instead of waiting, so the delay tests can read back what would have been
  // slept.
  void SetUp() override {
    session.open();
    access.setPause([this](int ms) { pauses.push_back(ms); });
  }
  CommandOutcome execute(const char* command) { return access.execute(*session.find(command)); }
  CDDCommonVariant value(const char* name) { return *session.values().get(name); }
  void set(const char* name, const CDDCommonVariant& v) { session.values().set(name, v); }

  // Declaration order matters: session is built from trace, and access from session and channel,
  // so these members have to stay above the ones that use them.
  Trace trace;
  Session session{DD_MODULE_PATH, trace};
  testing_support::FakePaChannel channel;
  DeviceAccess access{session, channel};
  std::vector<int> pauses;
};

TEST_F(DeviceAccessTest, DirectoryIsReadOnceAndGivesSlotAndAbsoluteIndex) {
  // The record sits at slot 0, absolute index 24, which is 16 + 8 as asserted below; the expected
  // string "V1.3" shows that the spaces padding the record are dropped.
  channel.records[{0, 24}] = ascii("V1.3            ");
  const CommandOutcome first = execute("read_phys_software_rev");
  ASSERT_FALSE(first.error) << first.error->text;
  EXPECT_EQ(first.slot, 0);
  EXPECT_EQ(first.index, 16 + 8);
  // Two requests are made: one directory read (slot 1, index 0, 240 bytes asked for) and then the
  // command's own read at slot 0, index 24.
  EXPECT_EQ(channel.requests.size(), 2u);
  EXPECT_EQ(channel.requests[0], (dpv1::Pdu{0x5E, 1, 0, 240}));
  EXPECT_EQ(first.request, (dpv1::Pdu{0x5E, 0, 24, 240}));
  EXPECT_EQ(value("phys_software_rev").getString().bytes(), "V1.3");

  // Transducer and function block through the same directory, no new read.
  channel.records[{0, 80 + 23}] = {0x44, 0x54, 0xA0, 0x00};
  // Four big-endian bytes that must decode to the float 850.5, read at slot 0, index 103 (80 +
  // 23); the one-byte record belongs to the function block at slot 1.
  channel.records[{1, 16 + 15}] = {1};
  EXPECT_EQ(execute("read_trans1_frequency_act_base").index, 103);
  EXPECT_EQ(execute("read_func1_DI_invert").slot, 1);
  // Only two more requests follow, one per command, which shows the directory from the first read
  // is reused and not fetched again.
  EXPECT_EQ(channel.requests.size(), 4u);
  EXPECT_DOUBLE_EQ(value("trans1_frequency_act_base").getDouble(), 850.5);
  EXPECT_EQ(value("func1_DI_invert").getInt(), 1);
}

TEST_F(DeviceAccessTest, RecordsDecodeByTheCommandsLayout) {
  // One parameter, three commands, three views of the same bytes.
  channel.records[{0, 24}] = ascii("V1.3            ");
  // The numeric view splits the same 16 bytes into one integer per character for the first five
  // bytes plus a string for the rest; the rest is expected to come back empty, as the trailing
  // spaces are stripped.
  ASSERT_FALSE(execute("read_phys_software_rev_numeric").error);
  EXPECT_EQ(value("phys_software_rev_000").getInt(), 'V');
  EXPECT_EQ(value("phys_software_rev_001").getInt(), '1');
  EXPECT_EQ(value("phys_software_rev_002").getInt(), '.');
  EXPECT_EQ(value("phys_software_rev_003").getInt(), '3');
  EXPECT_EQ(value("phys_software_rev_004").getInt(), ' ');
  EXPECT_EQ(value("phys_software_rev_rest").getString().bytes(), "");
  ASSERT_FALSE(execute("read__TSR__software_rev").error);
  EXPECT_EQ(value("__TSR__phys_software_rev").getString().bytes(), "V1.3");

  // The status byte: 0x80 is quality 32 (Good), limit 0; 0x8D is 35 and 1.
  const struct {
    std::uint8_t status;
    int quality;
    int limit;
  } statuses[] = {{0x80, 32, 0}, {0x8D, 35, 1}, {0x03, 0, 3}, {0xFC, 63, 0}};
  for (const auto& status : statuses) {
    channel.records[{0, 80 + 12}] = {1, status.status};
    ASSERT_FALSE(execute("read_pv_d").error);
    EXPECT_EQ(value("trans1_DI_value").getInt(), 1);
    EXPECT_EQ(value("trans1_DI_status_quality").getInt(), status.quality) << int(status.status);
    EXPECT_EQ(value("trans1_DI_status_limit").getInt(), status.limit) << int(status.status);
  }

  // A 4-byte unsigned with its top bit set stays positive.
  channel.records[{0, 16 + 13}] = {0x80, 0, 0, 1};
  ASSERT_FALSE(execute("read_phys_diagnosis").error);
  // 0x80000001 has to come back positive; read as a signed 32-bit value it would be negative.
  EXPECT_EQ(value("phys_diagnosis").getLong(), 0x80000001L);
}

// Writes are checked the same way: the bytes after the four-byte header must equal the expected
// record.
TEST_F(DeviceAccessTest, WritesEncodeTheHostsValues) {
  const struct {
    const char* command;
    std::vector<std::pair<const char*, CDDCommonVariant>> values;
    Bytes record;
  } cases[] = {
      {"write_phys_tag_desc",
       {{"phys_tag_desc", CDDCommonVariant("LS-101")}},
       ascii("LS-101" + std::string(26, ' '))},
      {"write_trans1_frequency_switch_low_ld",
       {{"trans1_frequency_switch_low_ld", CDDCommonVariant(850)}},
       {0x03, 0x52}},
      {"write_trans1_time_delay_cover",
       {{"trans1_time_delay_cover", CDDCommonVariant(-2.5)}},
       {0xC0, 0x20, 0x00, 0x00}},
      {"write_phys_write_locking", {{"phys_write_locking", CDDCommonVariant(47250)}}, {0xB8, 0x92}},
      {"write_func1_DI_out",
       {{"func1_DI_out_value", CDDCommonVariant(1)},
        {"func1_DI_out_status_quality", CDDCommonVariant(32)},
        {"func1_DI_out_status_limit", CDDCommonVariant(2)}},
       {0x01, 0x82}},
  };
  for (const auto& c : cases) {
    for (const auto& [name, v] : c.values) set(name, v);
    const CommandOutcome outcome = execute(c.command);
    ASSERT_FALSE(outcome.error) << c.command;
    const Bytes sent(outcome.request.begin() + 4, outcome.request.end());
    EXPECT_EQ(sent, c.record) << c.command;
    // Byte 0 of the request is the function and byte 3 is the data length; moved lists one entry
    // per variable the command carried.
    EXPECT_EQ(outcome.request[0], dpv1::kWrite);
    EXPECT_EQ(outcome.request[3], c.record.size());
    EXPECT_EQ(outcome.moved.size(), c.values.size()) << c.command;
  }
}

TEST_F(DeviceAccessTest, AValueThatDoesNotFitSendsNothing) {
  ASSERT_NE(access.directory(), nullptr);
  // The directory was already read above, so any further request here would come from one of the
  // writes.
  const size_t before = channel.requests.size();
  set("phys_alert_key", CDDCommonVariant(300));
  // 300 does not fit this field, and the 33 characters below do not fit the 32-byte tag record.
  // Each write must throw before anything is sent.
  EXPECT_THROW(execute("write_phys_alert_key"), RecordEncodingError);
  set("phys_tag_desc", CDDCommonVariant(std::string(33, 'x').c_str()));
  EXPECT_THROW(execute("write_phys_tag_desc"), RecordEncodingError);
  set("func1_DI_out_status_limit", CDDCommonVariant(4));  // two bits
  // The limit field has two bits, so only 0 to 3 fit and 4 is rejected.
  EXPECT_THROW(execute("write_func1_DI_out"), RecordEncodingError);
  EXPECT_EQ(channel.requests.size(), before);
}

TEST_F(DeviceAccessTest, MalformedAnswersAreErrorsNotValues) {
  channel.records[{0, 24}] = ascii("V1.3            ");
  ASSERT_FALSE(execute("read_phys_software_rev").error);
  set("phys_software_rev", CDDCommonVariant("kept"));
  const dpv1::Pdu answers[] = {
      {},                          // nothing
      {0x5F, 0, 24, 0},            // another function
      {0x5E, 0, 25, 16},           // another index
      {0x5E, 1, 24, 0},            // another slot
      {0x5E, 0, 24, 16, 'V'},      // shorter than announced
      {0x5E, 0, 24, 2, 'V', '1'},  // a record of another length
      {0xDE, 0x80, 0xB0},          // negative, cut short
      {0xDE, 0x81, 0xB0, 0},       // unknown error decode
      {0x5E, 0, 24},               // header cut short
  };
  // Every malformed answer gives an error with code1 -1, not a code taken from the answer, and
  // moves no value.
  for (const dpv1::Pdu& answer : answers) {
    channel.scripted = answer;
    const CommandOutcome outcome = execute("read_phys_software_rev");
    ASSERT_TRUE(outcome.error) << pdu::hex(answer);
    EXPECT_EQ(outcome.error->code1, -1);
    EXPECT_TRUE(outcome.failed());
    EXPECT_TRUE(outcome.moved.empty());
    EXPECT_EQ(value("phys_software_rev").getString().bytes(), "kept") << pdu::hex(answer);
  }
  // A write must echo its length.
  channel.scripted = dpv1::Pdu{0x5F, 0, 18, 31};
  EXPECT_TRUE(execute("write_phys_tag_desc").failed());
}

// Random and nearly right answers: each is an error or a whole record,
// never a crash or a half-decoded value.
TEST_F(DeviceAccessTest, RandomAnswersAreErrorsOrWholeRecords) {
  channel.records[{0, 24}] = ascii("V1.3            ");
  ASSERT_FALSE(execute("read_phys_software_rev").error);
  // A fixed seed makes the 20000 mutations the same on every run, so a failure can be reproduced.
  std::mt19937 random(12);
  // The last good response is the template that every answer below is mutated from.
  const dpv1::Pdu good = channel.responses.back();
  for (int i = 0; i < 20000; ++i) {
    dpv1::Pdu answer = good;
    switch (random() % 3) {
      case 0:  // noise
        answer.resize(random() % 24);
        for (auto& byte : answer) byte = static_cast<std::uint8_t>(random());
        break;
      case 1:  // cut short
        // The resize is to random() % good.size(), which is always shorter than the good answer.
        answer.resize(random() % good.size());
        break;
      default:  // one byte changed
        answer[random() % answer.size()] = static_cast<std::uint8_t>(random());
    }
    channel.scripted = answer;
    const CommandOutcome outcome = execute("read_phys_software_rev");
    // Whatever the mutation did, an error must never come with moved values. A success needs the
    // full length and the same four header bytes; the data bytes are free to differ.
    if (outcome.error) {
      EXPECT_TRUE(outcome.moved.empty());
    } else {
      ASSERT_EQ(answer.size(), good.size()) << pdu::hex(answer);
      EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + 4, good.begin()));
    }
  }
}

TEST_F(DeviceAccessTest, AnUnreadableDirectoryFailsEveryCommandAndIsTriedAgain) {
  // The negative answer arrives at the directory read, so the command fails with text that names
  // the directory.
  channel.scripted = dpv1::Pdu{0xDE, 0x80, 0xB2, 0};
  const CommandOutcome outcome = execute("read_phys_tag_desc");
  ASSERT_TRUE(outcome.failed());
  EXPECT_NE(outcome.error->text.find("directory"), std::string::npos);
  // The second attempt succeeds, which shows a failed directory read is not kept but tried again
  // on the next command.
  channel.records[{0, 18}] = ascii(std::string(32, ' '));
  EXPECT_FALSE(execute("read_phys_tag_desc").error);
}

TEST_F(DeviceAccessTest, ChecksIgnoresAndShowsByTheModulesSettings) {
  channel.refuseWrites[{0, 18}] = dpv1::kAccessDenied;
  // Default: every error checked.
  CommandOutcome outcome = execute("write_phys_tag_desc");
  ASSERT_TRUE(outcome.failed());
  // code1 is the third byte of the negative response, and the text is built from it.
  EXPECT_EQ(outcome.error->code1, 0xB6);
  EXPECT_EQ(outcome.error->text, "access denied (0xB6)");
  EXPECT_EQ(outcome.response, (dpv1::Pdu{0xDF, 0x80, 0xB6, 0}));
  ASSERT_EQ(session.reports().size(), 1u);
  EXPECT_EQ(session.reports().back(), "write_phys_tag_desc: access denied (0xB6)");

  // The rows check three settings: check 0 with show 0 ignores the error silently; check 0 with
  // show 1 ignores it but still reports it; check 1 fails and reports it.
  const struct {
    int check;
    int show;
    bool failed;
    size_t reports;
  } settings[] = {{0, 0, false, 0}, {0, 1, false, 1}, {1, 0, true, 1}};
  for (const auto& s : settings) {
    set("CommError_00B6_00B6", CDDCommonVariant(s.check));
    set("CommError_ShowIgnoredErrors", CDDCommonVariant(s.show));
    const size_t before = session.reports().size();
    outcome = execute("write_phys_tag_desc");
    EXPECT_EQ(outcome.failed(), s.failed) << s.check << s.show << outcome.error->text;
    EXPECT_EQ(outcome.ignored, !s.failed);
    EXPECT_TRUE(outcome.moved.empty());
    EXPECT_EQ(session.reports().size() - before, s.reports) << s.check << s.show;
  }
  // The neighbouring range keeps its own setting.
  set("CommError_00B6_00B6", CDDCommonVariant(0));
  // 0xB6 is now ignored, but another error code falls under a different CommError variable, which
  // still has its default of checking, so this write fails.
  channel.refuseWrites[{0, 18}] = dpv1::kInvalidRange;
  EXPECT_TRUE(execute("write_phys_tag_desc").failed());
}

TEST_F(DeviceAccessTest, DelaysFollowEveryReadAndWrite) {
  set("CommError_Delay_Read", CDDCommonVariant(7));
  set("CommError_Delay_Write", CDDCommonVariant(25));
  channel.records[{0, 18}] = ascii(std::string(32, ' '));
  execute("read_phys_tag_desc");
  execute("write_phys_tag_desc");
  channel.refuseWrites[{0, 18}] = dpv1::kAccessDenied;
  execute("write_phys_tag_desc");
  // The refused write still pauses, so a delay follows every access whatever its outcome.
  EXPECT_EQ(pauses, (std::vector<int>{7, 25, 25}));
}

// The delays are 4-byte unsigned: 49 days are representable, a pause of
// more than a minute is never taken.
TEST_F(DeviceAccessTest, DelaysAreCappedAtAMinute) {
  channel.records[{0, 18}] = ascii(std::string(32, ' '));
  // At exactly 60000, just above it, and at the largest 4-byte unsigned value, the pause is always
  // clamped to 60000.
  for (const long long ms : {60000LL, 60001LL, 4294967295LL}) {
    SCOPED_TRACE(ms);
    set("CommError_Delay_Read", host::wholeNumberVariant(ms));
    set("CommError_Delay_Write", host::wholeNumberVariant(ms));
    pauses.clear();
    execute("read_phys_tag_desc");
    execute("write_phys_tag_desc");
    EXPECT_EQ(pauses, (std::vector<int>{60000, 60000}));
  }
}

// The delay as a 64-bit and as a 32-bit long hold it: the same pause on
// both.
TEST(CommErrorDelay, UnsignedSettingsAreReadTheSameWhateverTheSizeOfLong) {
  const struct {
    CDDCommonVariant setting;
    int ms;
  } cases[] = {
      {CDDCommonVariant(25), 25},
      {CDDCommonVariant(60000), 60000},
      {CDDCommonVariant(60001L), 60000},
      {CDDCommonVariant(static_cast<long>(2147483648LL)), 60000},
      {CDDCommonVariant(static_cast<long>(4294967295LL)), 60000},
      // 2147483648 and 4294967295 where long has 32 bits.
      {CDDCommonVariant(static_cast<long>(INT32_MIN)), 60000},
      {CDDCommonVariant(-1L), 60000},
      {CDDCommonVariant(-1), 0},  // a negative int is no unsigned number
      {CDDCommonVariant(7.9), 7},
      {CDDCommonVariant(-3.0), 0},
      {CDDCommonVariant(1e12), 60000},
      {CDDCommonVariant("500"), 0},
      {CDDCommonVariant(), 0},
  };
  // In these rows, negative longs count as their 32-bit unsigned pattern (so -1L reads as
  // 4294967295) and end up capped. A negative int, a negative double, a string and an empty
  // variant all give 0, and a double is cut toward zero (7.9 gives 7).
  for (const auto& [setting, ms] : cases) {
    SCOPED_TRACE(testing::Message() << "type " << setting.getType() << " " << setting.getDouble());
    EXPECT_EQ(cappedDelayMs(setting), ms);
  }
}

TEST_F(DeviceAccessTest, EveryErrorCodeFallsIntoExactlyOneRange) {
  // The module defines 26 ranges, and the loop checks that each code from 0 to 0xFF lies in
  // exactly one of them, with no gap and no overlap.
  const std::vector<CommErrorRange> ranges = commErrorRanges(session);
  ASSERT_EQ(ranges.size(), 26u);
  for (int code = 0; code <= 0xFF; ++code) {
    int covering = 0;
    for (const CommErrorRange& range : ranges)
      covering += code >= range.first && code <= range.last;
    EXPECT_EQ(covering, 1) << code;
  }
  // The variable name carries the range's first and last code in four hex digits each, so 0xC5
  // maps to the range 00C4 to 00C7.
  EXPECT_EQ(CommErrorPolicy(session).variableFor(0xB6), "CommError_00B6_00B6");
  EXPECT_EQ(CommErrorPolicy(session).variableFor(0xC5), "CommError_00C4_00C7");
}

TEST_F(DeviceAccessTest, CommandsOfAVariableInCatalogueOrder) {
  std::vector<std::string> names;
  for (const ItemEntry* command : access.readCommandsOf("phys_software_rev")) {
    names.push_back(command->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"read_phys_software_rev"}));
  ASSERT_EQ(access.writeCommandsOf("phys_tag_desc").size(), 1u);
  EXPECT_EQ(access.writeCommandsOf("phys_tag_desc")[0]->name, "write_phys_tag_desc");
  // phys_software_rev has a read command but no write command, so the list comes back empty rather
  // than failing.
  EXPECT_TRUE(access.writeCommandsOf("phys_software_rev").empty());
}

// A checked error during a method: the command answers negative and the
// next abort question says yes, so the method stops as if aborted.
TEST_F(DeviceAccessTest, ACheckedErrorAbortsTheMethod) {
  // Refusing the write at slot 0, index 35 makes the factory-reset write inside the method answer
  // negative.
  channel.refuseWrites[{0, 16 + 19}] = dpv1::kAccessDenied;
  ScriptedDialogs dialogs{{0}, {}};
  MethodRunHost runHost{session, access, dialogs};
  // The factory hands out services bound to runHost for this one run. It is reset right after,
  // before the asserts, so the session never keeps a hook to the local runHost if an assert
  // returns early.
  session.methodServicesFactory = [&runHost](CalculationContext*) {
    return new HostMethodServices(runHost);
  };
  const int result =
      session.executeMethod(*session.find("method_phys_factory_reset_params"), false, nullptr);
  session.methodServicesFactory = [](CalculationContext*) { return new NullMethodServices(); };
  // A result of -2 is the abort outcome this test expects.
  EXPECT_EQ(result, -2);
  const auto& calls = runHost.calls;
  // The abort question must come right after the failed write, and abortPending is cleared once
  // the abort has been acted on.
  const auto write =
      std::find(calls.begin(), calls.end(), "WriteCommand(write_phys_factory_reset) -> -1");
  ASSERT_NE(write, calls.end());
  ASSERT_NE(write + 1, calls.end());
  EXPECT_EQ(*(write + 1), "IsAbortRequested() -> true");
  EXPECT_FALSE(runHost.abortPending);
}

}  // namespace
