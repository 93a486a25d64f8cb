/*
 * Decides whether a write is accepted and applies it. writeRecord runs its checks in a fixed
 * order: record kind and read-only, length, write locking, the OUT_D mode rule, then field ranges.
 * Memory changes only after every check has passed. An accepted write then has side effects, found
 * through ParameterMemory role lookups: the target mode sets the actual mode and may freeze OUT_D,
 * the factory reset codes act on all records, and Static rows raise their block's revision
 * counter.
 */
#include "device/write_rules.h"

#include <algorithm>

#include "device/dpv1.h"
#include "device/enumerations.h"
#include "device/process_data.h"

namespace pa {

namespace {

// Maps a row's Access to the present WRITE_LOCKING value. Example: under kServiceCalibration,
// Standard and Calibration rows are open, but HighDensity and Overspill rows are not. Under a
// value that matches no code, only WRITE_LOCKING itself is open. The final return covers values
// outside the enum.
bool opens(Access access, long writeLocking) {
  switch (access) {
    case Access::ReadOnly:
      return false;
    case Access::WriteLocking:
      return true;
    case Access::Standard:
      return writeLocking == kStandardUnlock || writeLocking == kServiceHighDensity ||
             writeLocking == kServiceCalibration || writeLocking == kServiceOverspill;
    case Access::HighDensity:
      return writeLocking == kServiceHighDensity;
    case Access::Calibration:
      return writeLocking == kServiceCalibration;
    case Access::Overspill:
      return writeLocking == kServiceOverspill;
  }
  return false;
}

// Checks each field on its own slice of the data, in record order, starting where the previous
// field ended. The slices stay in range because writeRecord has already required data.size() to
// equal the record's length.
bool fieldsAccept(const ParameterRow& row, std::span<const std::uint8_t> data) {
  std::size_t at = 0;
  for (const Field& field : row.usedFields()) {
    if (!accepts(field, data.subspan(at, field.size))) return false;
    at += field.size;
  }
  return true;
}

// Adds one and keeps the low 16 bits, so a counter at 65535 wraps to 0.
void increaseStaticRevision(ParameterMemory& memory, Block block) {
  std::vector<std::uint8_t>& counter = memory.withRole(block, Role::StaticRevision).bytes;
  writeUnsigned((readUnsigned(counter) + 1) & 0xFFFF, counter);
}

// Code 1: every parameter back to its factory data but the bus address; the
// static revision counters go on counting, so a host sees that the
// configuration changed.
void resetParameters(ParameterMemory& memory) {
  // The directory and the views are skipped because they are not Parameter records. The bus
  // address survives code 1, and the counters are skipped so that they keep counting instead of
  // dropping back to their factory value.
  for (Record& record : memory.records()) {
    if (record.kind != RecordKind::Parameter) continue;
    if (record.row->role == Role::BusAddress || record.row->role == Role::StaticRevision) continue;
    record.bytes = record.factory;
  }
  // Each block in kBlocks counts the reset exactly once. FACTORY_RESET is Dynamic, so writeRecord
  // adds no further step to the Physical Block's counter afterwards.
  for (const BlockRow& block : kBlocks) increaseStaticRevision(memory, block.block);
}

// Only kResetParameters and kResetBusAddress change memory here. Any other code that passed the
// field's range check leaves the records as they are.
void factoryReset(ParameterMemory& memory, long code) {
  if (code == kResetParameters) resetParameters(memory);
  if (code == kResetBusAddress)
    memory.withRole(Block::Physical, Role::BusAddress).bytes = {kDefaultBusAddress};
  // kWarmStart: the device restarts and keeps its parameters.
}

// The actual mode follows the target mode. OUT_D keeps its present value
// when the function block goes to MAN, so the output does not jump.
void followTargetMode(ParameterMemory& memory, Block block, std::uint8_t target,
                      SimulatedDevice::Level level) {
  // OUT_D is read before the mode changes. Once the actual mode is MAN, currentBytes returns the
  // stored bytes, so reading it afterwards would keep the stale stored value instead of the output
  // seen so far.
  if (block == Block::Function && target == kModeManual) {
    Record& out = memory.withRole(Block::Function, Role::Out);
    out.bytes = currentBytes(memory, out, level);
  }
  // Only the actual mode (byte 0) follows the target. The permitted and normal modes are left
  // unchanged.
  memory.withRole(block, Role::Mode).bytes[0] = target;
}

}  // namespace

std::uint8_t writeRecord(ParameterMemory& memory, Record& record,
                         std::span<const std::uint8_t> data, SimulatedDevice::Level level) {
  // Directory records, views and read-only rows are refused before anything else, so they give
  // kAccessDenied even when the length is wrong.
  if (record.kind != RecordKind::Parameter || record.row->access == Access::ReadOnly)
    return dpv1::kAccessDenied;
  // Length is checked before write locking, so a write of the wrong size gets kWriteLengthError
  // even while the record is locked.
  if (data.size() != record.bytes.size()) return dpv1::kWriteLengthError;
  const long writeLocking =
      static_cast<long>(readUnsigned(memory.withRole(Block::Physical, Role::WriteLocking).bytes));
  if (!opens(record.row->access, writeLocking)) return dpv1::kAccessDenied;
  // OUT_D can be written only while the Function Block's actual mode is MAN. In any other mode it
  // is refused with kStateConflict, even when it is unlocked and in range.
  if (record.row->role == Role::Out &&
      memory.withRole(Block::Function, Role::Mode).bytes[0] != kModeManual)
    return dpv1::kStateConflict;
  if (!fieldsAccept(*record.row, data)) return dpv1::kInvalidRange;

  const ParameterRow& row = *record.row;
  // followTargetMode gets the new target from data[0] and runs before the record is stored. The
  // freeze of OUT_D therefore sees the state from before this write.
  if (row.role == Role::TargetMode) followTargetMode(memory, row.block, data[0], level);
  record.bytes.assign(data.begin(), data.end());
  if (row.role == Role::FactoryReset) {
    const long code = static_cast<long>(readUnsigned(data));
    factoryReset(memory, code);
    // Code 1 sets every parameter, FACTORY_RESET included, back to its factory bytes. Without this
    // second assignment, a read would show the factory value instead of the code that was carried
    // out.
    record.bytes.assign(data.begin(), data.end());  // the code carried out reads back
  }
  // Dynamic rows (WRITE_LOCKING, FACTORY_RESET, OUT_D, PREV_SYS_COND) leave the counter alone. An
  // accepted TAG_DESC write, for example, raises its block's ST_REV by one.
  if (row.storage == Storage::Static) increaseStaticRevision(memory, row.block);
  return 0;
}

}  // namespace pa
