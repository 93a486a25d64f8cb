// Unsigned 4-byte numbers above 2147483647 where long has 32 bits: a state
// file holding one loads, the value check takes it for an unsigned 4-byte
// variable and the record codec sends and reads its bit pattern.
#include "host/core/unsigned_long.h"

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/record_codec.h"
#include "host/core/session.h"
#include "host/core/state_file.h"
#include "host/core/value_check.h"
#include "tests/windows/loaded_dll.h"

WIN_TEST(UnsignedLong, StateFileValueLoadsAndChecks) {
  host::Trace trace;
  host::Session session(wintest::moduleBesideProgram(), trace);
  session.open();
  host::loadStateText("state.json", R"({"values": {"func1_DI_batch_id": {"long": 4294967295}}})",
                      session);
  const std::optional<CDDCommonVariant> held = session.values().get("func1_DI_batch_id");
  CHECK(held.has_value());
  CHECK_EQ(host::heldWholeNumber(*held, true), 4294967295LL);
  const host::ItemEntry* batch = session.find("func1_DI_batch_id");
  CHECK(batch != nullptr);
  const CDDCommonVariant entered =
      host::checkedValue(session, *batch, *held, host::ValueCheck::Allowed);
  CHECK_EQ(host::heldWholeNumber(entered, true), 4294967295LL);
}

WIN_TEST(UnsignedLong, RecordCodecKeepsTheBitPattern) {
  const std::vector<host::CodecField> fields = {{{"v", 0, 4, 0}, host::FieldEncoding::kUnsigned}};
  const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xFF};
  const CDDCommonVariant decoded = host::decodeRecord(fields, bytes).at(0).second;
  CHECK_EQ(host::heldWholeNumber(decoded, true), 4294967295LL);
  const std::vector<std::uint8_t> encoded =
      host::encodeRecord(fields, 4, [&](const std::string&) { return decoded; });
  CHECK(encoded == bytes);
}
