// The Physical Block: identity of the device, diagnosis, write locking and
// factory reset.
#include "device/enumerations.h"
#include "device/parameters.h"
#include "device/standard_rows.h"

namespace pa {

namespace {

// Every row below carries this block, and withStandardRows gets it as well, so relative indices 0
// to 7 and this file's own rows from 8 on all belong to the Physical Block.
constexpr Block kBlock = Block::Physical;
// Only the factory value of DIAGNOSIS_MASK (relative 15) uses this constant. DIAGNOSIS beside it
// starts at 0, so the mask and the diagnosis are separate records with separate factory data.
constexpr long kSupportedDiagnosis = 0xFFFF0080;  // every bit the description names

// The block's own parameters, after the standard ones.
const ParameterRow kOwnRows[] = {
    {.block = kBlock, .relative = 8, .name = "SOFTWARE_REVISION", .fields = {visible(16, "V1.3")}},
    {.block = kBlock, .relative = 9, .name = "HARDWARE_REVISION", .fields = {visible(16, "V1.0")}},
    {.block = kBlock, .relative = 10, .name = "DEVICE_MAN_ID", .fields = {unsigned16(17)}},
    {.block = kBlock, .relative = 11, .name = "DEVICE_ID", .fields = {visible(16, "Nivaro")}},
    {.block = kBlock,
     .relative = 12,
     .name = "DEVICE_SER_NUM",
     .fields = {visible(16)},
     .access = Access::Calibration},
    {.block = kBlock, .relative = 13, .name = "DIAGNOSIS", .fields = {unsigned32(0)}},
    {.block = kBlock, .relative = 14, .name = "DIAGNOSIS_EXTENSION", .fields = {octets(6)}},
    {.block = kBlock,
     .relative = 15,
     .name = "DIAGNOSIS_MASK",
     .fields = {unsigned32(kSupportedDiagnosis)}},
    {.block = kBlock, .relative = 16, .name = "DIAGNOSIS_MASK_EXTENSION", .fields = {octets(6)}},
    {.block = kBlock,
     .relative = 17,
     .name = "DEVICE_CERTIFICATION",
     .fields = {visible(32, "CE,NE21, Exmarking see plate")}},
    {.block = kBlock,
     .relative = 18,
     .name = "WRITE_LOCKING",
     .fields = {unsigned16(kStandardUnlock).oneOf(kWriteLockingCodes)},
     .access = Access::WriteLocking,
     .storage = Storage::Dynamic,
     .role = Role::WriteLocking},
    {.block = kBlock,
     .relative = 19,
     .name = "FACTORY_RESET",
     .fields = {unsigned16(0).oneOf(kFactoryResetCodes)},
     .access = Access::Standard,
     .storage = Storage::Dynamic,
     .role = Role::FactoryReset},
    {.block = kBlock,
     .relative = 20,
     .name = "DESCRIPTOR",
     .fields = {visible(32)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 21,
     .name = "DEVICE_MESSAGE",
     .fields = {visible(32)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 22,
     .name = "DEVICE_INSTAL_DATE",
     .fields = {visible(16, "01.10.1998")},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 23,
     .name = "LOCAL_OP_ENA",
     .fields = {unsigned8(1).oneOf(kOffOn)},
     .access = Access::Standard},
    {.block = kBlock,
     .relative = 24,
     .name = "IDENT_NUMBER_SELECTOR",
     .fields = {unsigned8(1).oneOf(kIdentNumberSelectors)},
     .access = Access::Standard},
    {.block = kBlock, .relative = 38, .name = "ACTUAL_ERROR_CODE", .fields = {unsigned16(0)}},
    {.block = kBlock,
     .relative = 39,
     .name = "PREV_SYS_COND",
     .fields = {unsigned16(0).oneOf(kDiagnosticCodes)},
     .access = Access::Standard,
     .storage = Storage::Dynamic},
    {.block = kBlock, .relative = 40, .name = "UPDOWN_FEATURES_SUPPORTED", .fields = {octets(32)}},
    {.block = kBlock,
     .relative = 43,
     .name = "DEVICE_BUS_ADDRESS",
     .fields = {unsigned8(kDefaultBusAddress)},
     .role = Role::BusAddress},
    {.block = kBlock, .relative = 44, .name = "SOFTWARE_NUMBER", .fields = {unsigned16(8210)}},
    {.block = kBlock, .relative = 54, .name = "DEVICE_ID_NUMBER", .fields = {unsigned16(0)}},
};

}  // namespace

// The table is built once, on the first call, into a function-local static; C++ makes that
// initialisation thread-safe. The returned span points into the static, so it stays valid for the
// rest of the program and no copy is made per call.
ParameterRows physicalBlockParameters() {
  // Rows sit in the order standard rows, then kOwnRows, but the relative indices have gaps (24 to
  // 38, 44 to 54). A row's position in the array is therefore not its relative index, so anyone
  // looking a parameter up must compare row.relative. WRITE_LOCKING's factory value is
  // kStandardUnlock, so every Standard row here can be written straight after a reset.
  static const auto rows = withStandardRows(kBlock, kPhysicalTargetModes, kOwnRows);
  return rows;
}

}  // namespace pa
