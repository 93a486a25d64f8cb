// The simulated device a ddhost process talks to, and the device file that
// keeps its memory between processes:
//
//   {"format": "ddhost-device", "version": 1, "level": "covered" | "free",
//    "records": [{"slot": 0, "index": 16, "hex": "0001..."}, ...]}
//
// Without a file every process starts from the device's factory data.
// Processes sharing a device file take turns: by default a LocalDevice holds
// the file's lock (atomic_file.h) from loading to its end, so a command's
// read-change-write of the device is never interleaved with another's. A
// long-lived owner (a server) keeps no memory of its own between
// transactions: each one (a Transaction, or else every single exchange)
// takes the file's lock, reads the memory from the file, and writes it back
// at its end when it changed.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "device/dpv1.h"
#include "device/simulated_device.h"
#include "host/core/atomic_file.h"
#include "host/core/simulated_bus.h"

namespace host {

class LocalDevice {
 public:
  enum class Locking { kWholeLife, kEachAccess };

  // Factory data, or the memory kept in `deviceFile` when that file exists.
  // Throws std::invalid_argument (file name, what is wrong) for a file that
  // is no device file, UsageError for one that does not parse or cannot be
  // read; nothing is taken from it then.
  explicit LocalDevice(std::string deviceFile = {}, Locking locking = Locking::kWholeLife);
  // A device on a bus: every exchange through channel() waits for its
  // segment's turn (the lock file's; "" for none) and takes the modelled
  // time on the wire.
  LocalDevice(std::string deviceFile, std::string segmentLock, BusTiming timing,
              Locking locking = Locking::kWholeLife);

  // The device's end of the wire; with kEachAccess every exchange outside a
  // Transaction is one of its own.
  dpv1::Channel& channel();
  pa::SimulatedDevice& device() { return device_; }
  const std::string& file() const { return file_; }
  // The time on the wire modelled so far (none without bus timing).
  std::optional<std::chrono::microseconds> busTime() const;

  // The memory in the device file's form, and back.
  nlohmann::json memory() const;
  void restore(const nlohmann::json& memory);  // std::invalid_argument

  // Writes the device file atomically when the memory differs from what
  // the file held at the start (a file that did not exist is written);
  // does nothing without a file or with kEachAccess (each transaction
  // writes its own). Returns whether the file was written.
  bool save() const;

  // With kEachAccess: the file locked and its memory read at the start,
  // written at the end (when it changed) and unlocked. Nested ones join the
  // outer one. Does nothing for kWholeLife or without a file.
  class Transaction {
   public:
    explicit Transaction(LocalDevice& device);
    ~Transaction();
    // Ends it now; throws when the file cannot be written.
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    LocalDevice* device_;
  };

 private:
  class EachExchange final : public dpv1::Channel {
   public:
    explicit EachExchange(LocalDevice& owner) : owner_(owner) {}
    dpv1::Pdu transact(const dpv1::Pdu& request) override;

   private:
    LocalDevice& owner_;
  };
  dpv1::Channel& deviceChannel();
  void load();
  void begin();
  void end();

  std::string file_;
  Locking locking_;
  std::optional<FileLock> lock_;
  pa::SimulatedDevice device_;
  EachExchange eachExchange_{*this};
  std::unique_ptr<BusGate> gate_;
  int depth_ = 0;
  bool changedSinceLoad() const;
  // The memory as read from the file (at the start of the life or of the
  // transaction; factory data when the file did not exist), and whether
  // the file existed then.
  pa::SimulatedDevice::Snapshot loaded_;
  bool fileExisted_ = false;
};

// "covered" / "free", and back (std::invalid_argument).
const char* levelName(pa::SimulatedDevice::Level level);
pa::SimulatedDevice::Level levelFromName(const std::string& name);

}  // namespace host
