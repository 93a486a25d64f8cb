// Unsigned 4-byte numbers as a 32-bit long holds them: 2147483648 and
// 4294967295 as the negative longs -2147483648 and -1. Built where long has
// 64 bits, the tests give those longs directly; the host must read them as
// the unsigned numbers wherever the variable is unsigned 4-byte, and keep a
// genuinely negative number negative everywhere else.
#include "host/core/unsigned_long.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/record_codec.h"
#include "host/core/state_file.h"
#include "host/core/value_check.h"
#include "tests/support/variables_host.h"

namespace {

// What a 32-bit long holds for an unsigned 4-byte number.
CDDCommonVariant heldAs32BitLong(std::uint32_t number) {
  return CDDCommonVariant(static_cast<long>(static_cast<std::int32_t>(number)));
}

TEST(UnsignedLong, NegativeLongsAreReadAsUnsignedFourByteNumbersOnlyWhereTheTypeIsOne) {
  const struct {
    CDDCommonVariant value;
    bool unsignedFourBytes;
    long long number;
  } cases[] = {
      {heldAs32BitLong(2147483648u), true, 2147483648LL},
      {heldAs32BitLong(4294967295u), true, 4294967295LL},
      {CDDCommonVariant(static_cast<long>(4294967295LL)), true, 4294967295LL},
      {CDDCommonVariant(2147483647L), true, 2147483647LL},
      {CDDCommonVariant(0L), true, 0},
      // An int is never a bit pattern; other types keep their sign.
      {CDDCommonVariant(-1), true, -1},
      {heldAs32BitLong(4294967295u), false, -1},
      {heldAs32BitLong(2147483648u), false, INT32_MIN},
      {CDDCommonVariant(7.9), true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.value.getType() << " held " << c.value.getLong()
                                    << " unsigned " << c.unsignedFourBytes);
    EXPECT_EQ(host::heldWholeNumber(c.value, c.unsignedFourBytes), c.number);
  }
  if (LONG_MAX > INT32_MAX) {
    // Below the 32-bit range no 4-byte pattern is meant.
    EXPECT_EQ(host::heldWholeNumber(CDDCommonVariant(-2147483649L), true), -2147483649LL);
  }
}

TEST(UnsignedLong, StoredWholeNumbersReadBackUnchanged) {
  for (const long long number : {0LL, -1LL, 2147483647LL, 2147483648LL, 4294967295LL}) {
    SCOPED_TRACE(number);
    const CDDCommonVariant held = host::wholeNumberVariant(number);
    EXPECT_EQ(held.getType(), number <= INT_MAX ? CDDCommonVariant::Int : CDDCommonVariant::Long);
    EXPECT_EQ(host::heldWholeNumber(held, number >= 0), number);
  }
}

TEST(UnsignedLong, RecordFieldsTakeTheBitPattern) {
  const auto encoded = [](host::FieldEncoding encoding, const CDDCommonVariant& value) {
    const std::vector<host::CodecField> fields = {{{"v", 0, 4, 0}, encoding}};
    return host::encodeRecord(fields, 4, [&](const std::string&) { return value; });
  };
  using Bytes = std::vector<std::uint8_t>;
  const auto kUnsigned = host::FieldEncoding::kUnsigned;
  EXPECT_EQ(encoded(kUnsigned, heldAs32BitLong(4294967295u)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(encoded(kUnsigned, heldAs32BitLong(2147483648u)), (Bytes{0x80, 0, 0, 0}));
  EXPECT_EQ(encoded(host::FieldEncoding::kSigned, CDDCommonVariant(-1L)),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_THROW(encoded(kUnsigned, CDDCommonVariant(-1)), host::RecordEncodingError);

  const std::vector<host::CodecField> fields = {{{"v", 0, 4, 0}, kUnsigned}};
  const auto decoded = host::decodeRecord(fields, Bytes{0xFF, 0xFF, 0xFF, 0xFE});
  EXPECT_EQ(host::heldWholeNumber(decoded.at(0).second, true), 4294967294LL);
}

class UnsignedLongModuleTest : public ::testing::Test {
 protected:
  variables_test::HostSession host;

  // The value a person enters, checked and read as an unsigned 4-byte
  // number where it is one, or the refusal.
  std::string checked(const char* variable, const CDDCommonVariant& value, bool unsignedFourBytes) {
    const host::ItemEntry* item = host.session().find(variable);
    if (item == nullptr) return std::string("no item ") + variable;
    try {
      const CDDCommonVariant held =
          host::checkedValue(host.session(), *item, value, host::ValueCheck::Allowed);
      return std::to_string(host::heldWholeNumber(held, unsignedFourBytes));
    } catch (const host::UsageError& e) {
      return e.what();
    }
  }
};

TEST_F(UnsignedLongModuleTest, ValueCheckReadsTheBitPatternByTheVariablesType) {
  const struct {
    const char* variable;
    bool unsignedFourBytes;
    CDDCommonVariant value;
    std::string expected;
  } cases[] = {
      {"func1_DI_batch_id", true, heldAs32BitLong(4294967295u), "4294967295"},
      {"func1_DI_batch_id", true, heldAs32BitLong(2147483648u), "2147483648"},
      {"func1_DI_batch_id", true, CDDCommonVariant(-1),
       "func1_DI_batch_id: -1 is outside 0..4294967295"},
      // A signed byte keeps the negative number it is given.
      {"_TSRGSD_SIFlag", false, CDDCommonVariant(-1L), "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable + std::string(" ") + std::to_string(c.value.getLong()));
    EXPECT_EQ(checked(c.variable, c.value, c.unsignedFourBytes), c.expected);
  }
  const host::ItemEntry* batch = host.session().find("func1_DI_batch_id");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(host::notAllowedReason(host.session(), *batch, heldAs32BitLong(4294967295u)),
            std::nullopt);
}

// A state file a host wrote where long has 32 bits loads everywhere.
TEST_F(UnsignedLongModuleTest, StateFilesHoldTheNumberEitherWay) {
  for (const char* stored : {"-1", "4294967295"}) {
    SCOPED_TRACE(stored);
    const std::string text =
        std::string(R"({"values": {"func1_DI_batch_id": {"long": )") + stored + "}}}";
    host::loadStateText("state.json", text, host.session());
    const std::optional<CDDCommonVariant> held = host.session().values().get("func1_DI_batch_id");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(host::heldWholeNumber(*held, true), 4294967295LL);
  }
}

}  // namespace
