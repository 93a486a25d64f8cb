// The simulated level switch: a PROFIBUS PA device with a Physical Block, a
// Transducer Block and a Discrete Input function block, its directory object
// and its parameter memory as records at (slot, absolute index). It is the
// other end of the wire: it takes DP-V1 request PDUs and answers response
// PDUs (device/dpv1.h), and applies its own rules (write locking, ranges,
// resets, static revision counters, the process value).
//
// Where things are (the host finds them only by reading the directory at
// slot 1, index 0):
//   Physical Block    slot 0, start index 16, 55 parameters, View_1 at 71
//   Transducer Block  slot 0, start index 80, 40 parameters, View_1 at 120
//   Function Block    slot 1, start index 16, 25 parameters, View_1 at 41
// docs/device.md describes the directory, every parameter and the rules.
// Like a real device it serves one exchange at a time: callers on several
// threads serialise their calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/dpv1.h"

namespace pa {

// Which part of the device a record belongs to.
enum class Block { Directory, Physical, Transducer, Function };

// "directory", "physical", "transducer", "function".
const char* blockName(Block block);

// One block pointer of the directory, as the device's directory bytes say.
struct BlockPointer {
  Block block;
  std::uint8_t slot;
  std::uint8_t startIndex;       // absolute index of the block header
  std::uint16_t parameterCount;  // relative indices 0 .. parameterCount-1
};

// One record of the device's memory, as a snapshot holds it.
struct RecordImage {
  std::uint8_t slot;
  std::uint8_t index;  // absolute
  std::vector<std::uint8_t> bytes;
};

// One record as `ddhost device` lists it.
struct RecordInfo {
  std::uint8_t slot;
  std::uint8_t index;  // absolute
  Block block;
  int relativeIndex;                // from the block's start index; -1 for the directory
  std::string name;                 // the device's own name of the parameter, e.g. "TAG_DESC"
  bool writable;                    // a write can be accepted at all (locking, ranges aside)
  std::vector<std::uint8_t> bytes;  // what a read of the whole record gives now
};

class SimulatedDevice final : public dpv1::Channel {
 public:
  // Where the fork is: in the product or in air. The process value follows.
  enum class Level { Covered, Free };

  // Every parameter record (not the directory and not the views, which the
  // device derives) and the level: what the host's device file keeps.
  struct Snapshot {
    std::vector<RecordImage> records;
    Level level = Level::Free;
  };

  // Factory data, level Free.
  SimulatedDevice();
  ~SimulatedDevice() override;
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  // One DP-V1 exchange. A refused or malformed request gets a negative
  // response; nothing is thrown but std::bad_alloc.
  dpv1::Pdu transact(const dpv1::Pdu& request) override;

  void setLevel(Level level);
  Level level() const;

  Snapshot snapshot() const;
  // Takes the records and the level of a snapshot. Every record must name a
  // parameter of the device (slot, absolute index) once and carry exactly its
  // length; records the snapshot leaves out keep their present bytes. On a
  // bad record throws std::invalid_argument naming it, and changes nothing.
  void restore(const Snapshot& snapshot);

  // The block pointers of the directory, decoded from its bytes.
  std::vector<BlockPointer> directory() const;
  // The directory record, then every parameter and view record by slot and
  // index.
  std::vector<RecordInfo> records() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pa
