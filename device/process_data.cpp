#include "device/process_data.h"

#include "device/enumerations.h"

namespace pa {

namespace {

using Level = SimulatedDevice::Level;
using Bytes = std::vector<std::uint8_t>;

Bytes processValue(Level level) {
  return {static_cast<std::uint8_t>(level == Level::Covered ? 1 : 0),
          static_cast<std::uint8_t>(kStatusGood)};
}

// OUT_D: in MAN what was written; out of service the kept value with a bad
// status; else the transducer's switching state, or the simulated value and
// status while simulation is enabled, inverted when INVERT says so.
Bytes out(const ParameterMemory& memory, const Record& record, Level level) {
  const std::uint8_t actualMode = memory.withRole(Block::Function, Role::Mode).bytes[0];
  if (actualMode == kModeManual) return record.bytes;
  if (actualMode == kModeOutOfService)
    return {record.bytes[0], static_cast<std::uint8_t>(kStatusOutOfService)};
  const Bytes& simulate =
      memory.withRole(Block::Function, Role::Simulate).bytes;  // status, value, on
  Bytes input = simulate[2] == 1 ? Bytes{simulate[1], simulate[0]} : processValue(level);
  if (memory.withRole(Block::Function, Role::Invert).bytes[0] == 1)
    input[0] = input[0] == 0 ? 1 : 0;
  return input;
}

Bytes view(const ParameterMemory& memory, const Record& record, Level level) {
  Bytes bytes;
  for (int relativeIndex : blockRow(record.block).view1) {
    const Bytes part = currentBytes(memory, memory.relative(record.block, relativeIndex), level);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

}  // namespace

Bytes currentBytes(const ParameterMemory& memory, const Record& record, Level level) {
  if (record.kind == RecordKind::View) return view(memory, record, level);
  if (record.row == nullptr) return record.bytes;
  switch (record.row->role) {
    case Role::ProcessValue:
      return processValue(level);
    case Role::MeasuredFrequency: {
      Bytes bytes;
      appendFloat(level == Level::Covered ? kFrequencyCovered : kFrequencyFree, bytes);
      return bytes;
    }
    case Role::Out:
      return out(memory, record, level);
    default:
      return record.bytes;
  }
}

}  // namespace pa
