// The device's answer to a PDU: framing checked first, then slot and index,
// then the device's rules for a read or a write.
#include "device/simulated_device.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "device/parameter_memory.h"
#include "device/process_data.h"
#include "device/write_rules.h"

namespace pa {

// The switch names all four enumerators. The trailing return is reached only by a Block value
// outside the enum, for example one made by a cast.
const char* blockName(Block block) {
  switch (block) {
    case Block::Directory:
      return "directory";
    case Block::Physical:
      return "physical";
    case Block::Transducer:
      return "transducer";
    case Block::Function:
      return "function";
  }
  return "?";
}

namespace {

// Each request and each response begins with these four bytes. A read request is exactly this
// header. A write request is the header followed by `length` data bytes.
constexpr std::size_t kHeaderLength = 4;  // function, slot, index, length

// Builds a four-byte error PDU. The request's function picks the write or the read error code, and
// code1 follows kErrorDecode with a final zero byte. `answer` passes kRead for an unknown
// function, so such a request gets a read error.
dpv1::Pdu negative(std::uint8_t function, std::uint8_t code1) {
  return {function == dpv1::kWrite ? dpv1::kWriteError : dpv1::kReadError, dpv1::kErrorDecode,
          code1, 0};
}

// Used only for restore's exception texts, for example "slot 0 index 17".
std::string address(std::uint8_t slot, std::uint8_t index) {
  return "slot " + std::to_string(slot) + " index " + std::to_string(index);
}

}  // namespace

// The device's whole mutable state behind the pointer: the records and the fork's level.
// currentBytes and writeRecord both read the level, so derived values follow setLevel at once.
struct SimulatedDevice::State {
  ParameterMemory memory;
  Level level = Level::Free;

  dpv1::Pdu answer(const dpv1::Pdu& request) {
    // An empty request is taken as a read. It then fails the header-length check below and gets a
    // read error with kInvalidParameter instead of indexing past the end.
    const std::uint8_t function = request.empty() ? dpv1::kRead : request[0];
    if (function != dpv1::kRead && function != dpv1::kWrite)
      return negative(dpv1::kRead, dpv1::kFeatureNotSupported);
    if (request.size() < kHeaderLength) return negative(function, dpv1::kInvalidParameter);
    const std::uint8_t slot = request[1];
    const std::uint8_t index = request[2];
    const std::uint8_t length = request[3];
    // In a read, `length` is how many bytes the master will take, and no data may follow. In a
    // write, exactly `length` data bytes must follow, up to kMaxData. Example: a write with length
    // 2 must be 6 bytes in all.
    const bool framed = function == dpv1::kRead
                            ? request.size() == kHeaderLength
                            : length <= dpv1::kMaxData && request.size() == kHeaderLength + length;
    if (!framed) return negative(function, dpv1::kInvalidParameter);
    // Slot is checked before index, so a request with a bad slot and a bad index reports
    // kInvalidSlot.
    if (!memory.hasSlot(slot)) return negative(function, dpv1::kInvalidSlot);
    Record* record = memory.find(slot, index);
    if (record == nullptr) return negative(function, dpv1::kInvalidIndex);
    // For a read, the length byte is passed on as the largest reply the master takes.
    if (function == dpv1::kRead) return read(*record, length);
    // writeRecord sees only the data bytes after the header, and it checks their count against the
    // record's size itself.
    const std::uint8_t refusal =
        writeRecord(memory, *record, std::span(request).subspan(kHeaderLength), level);
    if (refusal != 0) return negative(function, refusal);
    // An accepted write is answered with the request's header echoed back and no data.
    return {dpv1::kWrite, slot, index, length};
  }

  // The master takes at most `most` bytes: it gets the record's first ones.
  dpv1::Pdu read(const Record& record, std::uint8_t most) const {
    // Example: a 5-byte record read with most = 3 gives n = 3, a 7-byte response with length byte
    // 3. With most = 0 the response is the bare header.
    const std::vector<std::uint8_t> bytes = currentBytes(memory, record, level);
    const std::size_t n = std::min<std::size_t>(most, bytes.size());
    dpv1::Pdu response(kHeaderLength + n);
    response[0] = dpv1::kRead;
    response[1] = record.slot;
    response[2] = record.index;
    response[3] = static_cast<std::uint8_t>(n);
    std::copy_n(bytes.begin(), n, response.begin() + kHeaderLength);
    return response;
  }
};

SimulatedDevice::SimulatedDevice() : state_(std::make_unique<State>()) {}
SimulatedDevice::~SimulatedDevice() = default;

dpv1::Pdu SimulatedDevice::transact(const dpv1::Pdu& request) {
  return state_->answer(request);
}

void SimulatedDevice::setLevel(Level level) {
  state_->level = level;
}

SimulatedDevice::Level SimulatedDevice::level() const {
  return state_->level;
}

// Only Parameter records go in, with their present bytes from currentBytes rather than their
// stored bytes. OUT_D is therefore kept as it reads now, and restore writes that into its stored
// bytes, which is what a read shows in MAN or out of service.
SimulatedDevice::Snapshot SimulatedDevice::snapshot() const {
  Snapshot snapshot;
  snapshot.level = state_->level;
  for (const Record& record : state_->memory.records()) {
    if (record.kind != RecordKind::Parameter) continue;
    snapshot.records.push_back(
        {record.slot, record.index, currentBytes(state_->memory, record, state_->level)});
  }
  return snapshot;
}

// Runs two passes. The first loop checks every image (it exists, it is a Parameter, its length
// matches, it appears only once) before anything is written, so a throw leaves the records and the
// level untouched. Only the second loop and the level assignment change state.
void SimulatedDevice::restore(const Snapshot& snapshot) {
  std::set<std::pair<std::uint8_t, std::uint8_t>> seen;
  for (const RecordImage& image : snapshot.records) {
    const Record* record = state_->memory.find(image.slot, image.index);
    const std::string where = address(image.slot, image.index);
    if (record == nullptr || record->kind != RecordKind::Parameter)
      throw std::invalid_argument(where + ": no parameter of the device");
    if (image.bytes.size() != record->bytes.size())
      throw std::invalid_argument(where + ": " + std::to_string(image.bytes.size()) +
                                  " bytes, the parameter has " +
                                  std::to_string(record->bytes.size()));
    // The duplicate check comes after the existence and length checks, so an image that is both
    // the wrong length and given twice is reported for its length.
    if (!seen.insert({image.slot, image.index}).second)
      throw std::invalid_argument(where + ": given twice");
  }
  // find cannot return null here, because the first loop already threw for any image without a
  // matching record.
  for (const RecordImage& image : snapshot.records)
    state_->memory.find(image.slot, image.index)->bytes = image.bytes;
  state_->level = snapshot.level;
}

std::vector<BlockPointer> SimulatedDevice::directory() const {
  // Dereferences find's result directly. The bytes are decoded at each call, so the result always
  // reflects the directory record as stored now.
  return decodeDirectory(state_->memory.find(kDirectorySlot, kDirectoryIndex)->bytes);
}

std::vector<RecordInfo> SimulatedDevice::records() const {
  std::vector<RecordInfo> list;
  for (const Record& record : state_->memory.records()) {
    // These are the values for the directory record: relative index -1, name "DIRECTORY", not
    // writable. The branches below overwrite them for parameter and view records.
    RecordInfo info{record.slot,
                    record.index,
                    record.block,
                    -1,
                    "DIRECTORY",
                    false,
                    currentBytes(state_->memory, record, state_->level)};
    if (record.kind == RecordKind::Parameter) {
      info.relativeIndex = record.row->relative;
      info.name = record.row->name;
      info.writable = record.row->access != Access::ReadOnly;
    } else if (record.kind == RecordKind::View) {
      // A view's relative index is its block's parameter count, the first index after the
      // parameters. Example: the Physical Block has start index 16 and 55 parameters, so View_1 is
      // at relative 55, absolute 71.
      info.relativeIndex = blockRow(record.block).parameterCount;
      info.name = "VIEW_1";
    }
    list.push_back(std::move(info));
  }
  // The directory first, then by slot and index.
  std::stable_partition(list.begin(), list.end(),
                        [](const RecordInfo& r) { return r.block == Block::Directory; });
  return list;
}

}  // namespace pa
