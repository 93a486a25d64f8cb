#include "device/simulated_device.h"

namespace pa {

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

struct SimulatedDevice::State {
  Level level = Level::Free;
};

SimulatedDevice::SimulatedDevice() : state_(std::make_unique<State>()) {}
SimulatedDevice::~SimulatedDevice() = default;

dpv1::Pdu SimulatedDevice::transact(const dpv1::Pdu& request) {
  const bool write = !request.empty() && request[0] == dpv1::kWrite;
  return {write ? dpv1::kWriteError : dpv1::kReadError, dpv1::kErrorDecode, dpv1::kInvalidSlot, 0};
}

void SimulatedDevice::setLevel(Level level) { state_->level = level; }
SimulatedDevice::Level SimulatedDevice::level() const { return state_->level; }
SimulatedDevice::Snapshot SimulatedDevice::snapshot() const { return {{}, state_->level}; }
void SimulatedDevice::restore(const Snapshot& snapshot) { state_->level = snapshot.level; }
std::vector<BlockPointer> SimulatedDevice::directory() const { return {}; }
std::vector<RecordInfo> SimulatedDevice::records() const { return {}; }

}  // namespace pa
