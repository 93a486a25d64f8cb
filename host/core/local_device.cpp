/*
 * Keeps the simulated device's memory in its device file: reads it in, writes it back only when it
 * changed, and runs locked transactions on it. load first tries scannedSnapshot, a strict reader
 * without a document. Only when that declines does parseJsonText build a document, which
 * snapshotFrom checks and which reports the errors. loaded_ holds the memory as restored, so
 * changedSinceLoad can compare it through sameMemory, and save and end write with
 * writeFileAtomically only on a change. With kEachAccess, begin and end nest through depth_: the
 * outermost begin locks the file and reloads it, and the matching end writes and unlocks, while
 * EachExchange wraps each lone exchange in a Transaction.
 */
#include "host/core/local_device.h"

#include <stdexcept>

#include "host/core/atomic_file.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/json_file.h"
#include "host/core/json_scan.h"

namespace host {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "ddhost-device";
constexpr int kVersion = 1;

// Reads record[key] as a whole number in 0..255, else throws invalid_argument naming the key; for
// example a "slot" of 300 gives "a record's "slot" 300 is outside 0..255".
int byteMember(const json& record, const char* key) {
  if (!record.contains(key) || !record[key].is_number_integer()) {
    throw std::invalid_argument(std::string("a record has no whole-number \"") + key + "\"");
  }
  const auto value = record[key].get<long long>();
  if (value < 0 || value > 255) {
    throw std::invalid_argument(std::string("a record's \"") + key + "\" " + std::to_string(value) +
                                " is outside 0..255");
  }
  return static_cast<int>(value);
}

// Checks the whole document before the device takes anything: exact format and version, a level
// that levelFromName accepts, and for each record a slot, an index and a hex string. Keys it does
// not ask for are ignored here, while scannedSnapshot refuses them.
pa::SimulatedDevice::Snapshot snapshotFrom(const json& memory) {
  if (!memory.is_object()) throw std::invalid_argument("the device memory is no JSON object");
  if (!memory.contains("format") || memory["format"] != kFormat) {
    throw std::invalid_argument(std::string("\"format\" is not \"") + kFormat + "\"");
  }
  if (!memory.contains("version") || !memory["version"].is_number_integer() ||
      memory["version"].get<long long>() != kVersion) {
    throw std::invalid_argument("\"version\" is not " + std::to_string(kVersion));
  }
  pa::SimulatedDevice::Snapshot snapshot;
  if (!memory.contains("level") || !memory["level"].is_string()) {
    throw std::invalid_argument("\"level\" is missing");
  }
  snapshot.level = levelFromName(memory["level"].get<std::string>());
  if (!memory.contains("records") || !memory["records"].is_array()) {
    throw std::invalid_argument("\"records\" is no array");
  }
  for (const json& record : memory["records"]) {
    if (!record.is_object()) throw std::invalid_argument("a record is no object");
    pa::RecordImage image;
    image.slot = static_cast<std::uint8_t>(byteMember(record, "slot"));
    image.index = static_cast<std::uint8_t>(byteMember(record, "index"));
    if (!record.contains("hex") || !record["hex"].is_string()) {
      throw std::invalid_argument("the record at slot " + std::to_string(image.slot) + " index " +
                                  std::to_string(image.index) + " has no \"hex\"");
    }
    image.bytes = pdu::fromHex(record["hex"].get<std::string>());
    snapshot.records.push_back(std::move(image));
  }
  return snapshot;
}

// The device file as ddhost writes it, read without a document: each key
// once and in order, every value in range. Nothing for any other text,
// which snapshotFrom reads (and refuses) through the document.
std::optional<pa::SimulatedDevice::Snapshot> scannedSnapshot(const std::string& text) {
  using NotTaken = JsonScan::NotTaken;
  pa::SimulatedDevice::Snapshot snapshot;
  try {
    JsonScan in(text);
    const auto byte = [&in] {
      const long long value = in.integer();
      if (value < 0 || value > 255) throw NotTaken{};
      return static_cast<std::uint8_t>(value);
    };
    // Any other top-level key throws NotTaken, and members refuses a key that is not after the one
    // before. So found == 4 means format, level, records and version each came exactly once.
    int found = 0;
    in.members([&](const std::string& key) {
      ++found;
      if (key == "format") {
        if (in.string() != kFormat) throw NotTaken{};
      } else if (key == "version") {
        if (in.integer() != kVersion) throw NotTaken{};
      } else if (key == "level") {
        const std::string name = in.string();
        // The name is checked first because levelFromName would throw invalid_argument, which
        // would escape scannedSnapshot, since only NotTaken is caught there.
        if (name != "covered" && name != "free") throw NotTaken{};
        snapshot.level = levelFromName(name);
      } else if (key == "records") {
        in.elements([&] {
          pa::RecordImage image;
          int parts = 0;
          // Keys come sorted as hex, index, slot, and any other part throws. So parts == 3 holds
          // only when each of the three came once.
          in.members([&](const std::string& part) {
            ++parts;
            if (part == "hex") {
              try {
                // An invalid_argument from fromHex becomes NotTaken, so the document path reads
                // the text again and reports the bad hex itself.
                image.bytes = pdu::fromHex(in.string());
              } catch (const std::invalid_argument&) {
                throw NotTaken{};
              }
            } else if (part == "index") {
              image.index = byte();
            } else if (part == "slot") {
              image.slot = byte();
            } else {
              throw NotTaken{};
            }
          });
          if (parts != 3) throw NotTaken{};
          snapshot.records.push_back(std::move(image));
        });
      } else {
        throw NotTaken{};
      }
    });
    // A missing key or text after the object also falls back to the document.
    if (found != 4 || !in.atEnd()) return std::nullopt;
  } catch (const NotTaken&) {
    return std::nullopt;
  }
  return snapshot;
}

// Records are compared position by position, so the same records in another order count as changed
// memory.
bool sameMemory(const pa::SimulatedDevice::Snapshot& a, const pa::SimulatedDevice::Snapshot& b) {
  if (a.level != b.level || a.records.size() != b.records.size()) return false;
  for (size_t i = 0; i < a.records.size(); ++i) {
    const pa::RecordImage& x = a.records[i];
    const pa::RecordImage& y = b.records[i];
    if (x.slot != y.slot || x.index != y.index || x.bytes != y.bytes) return false;
  }
  return true;
}

}  // namespace

const char* levelName(pa::SimulatedDevice::Level level) {
  return level == pa::SimulatedDevice::Level::Covered ? "covered" : "free";
}

pa::SimulatedDevice::Level levelFromName(const std::string& name) {
  if (name == "covered") return pa::SimulatedDevice::Level::Covered;
  if (name == "free") return pa::SimulatedDevice::Level::Free;
  throw std::invalid_argument("level '" + name + "' is neither covered nor free");
}

// Without a file nothing is locked or read, and device_ keeps its default memory. With kWholeLife
// the exclusive lock stays in lock_ for the object's life. Otherwise a shared lock is held only
// while this constructor loads.
LocalDevice::LocalDevice(std::string deviceFile, Locking locking)
    : file_(std::move(deviceFile)), locking_(locking) {
  if (file_.empty()) return;
  std::optional<FileLock> readLock;
  if (locking_ == Locking::kWholeLife) {
    lock_.emplace(file_, FileLock::Exclusive);
  } else {
    readLock.emplace(file_, FileLock::Shared);
  }
  load();
}

void LocalDevice::load() {
  const std::optional<std::string> content = readFileIfExists(file_);
  fileExisted_ = content.has_value();
  if (!content) {
    // A new device file: factory data until the first save.
    device_.restore(pa::SimulatedDevice().snapshot());
    loaded_ = device_.snapshot();
    return;
  }
  // The document is parsed only when the scan declines. Errors from parseJsonText pass through as
  // they are, while an invalid_argument from restoring gets the file name in front.
  std::optional<pa::SimulatedDevice::Snapshot> scanned = scannedSnapshot(*content);
  const json memory = scanned ? json() : parseJsonText(file_, *content);
  try {
    if (scanned) {
      device_.restore(*scanned);
    } else {
      restore(memory);
    }
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("the device file " + file_ + ": " + e.what());
  }
  // As the device holds it: a file without some records gets them from the
  // factory data, which a save need not add.
  loaded_ = device_.snapshot();
}

bool LocalDevice::changedSinceLoad() const {
  return !sameMemory(device_.snapshot(), loaded_);
}

dpv1::Channel& LocalDevice::channel() {
  if (gate_) return *gate_;
  return deviceChannel();
}

LocalDevice::LocalDevice(std::string deviceFile, std::string segmentLock, BusTiming timing,
                         Locking locking)
    : LocalDevice(std::move(deviceFile), locking) {
  // Without a segment lock and without timing there is no gate, and channel() goes straight to the
  // device.
  if (!segmentLock.empty() || timing != BusTiming::kNone) {
    gate_ = std::make_unique<BusGate>(deviceChannel(), std::move(segmentLock), timing);
  }
}

std::optional<std::chrono::microseconds> LocalDevice::busTime() const {
  if (!gate_ || !gate_->timed()) return std::nullopt;
  return gate_->busTime();
}

dpv1::Channel& LocalDevice::deviceChannel() {
  // With kEachAccess and a file, each exchange goes through EachExchange, so it runs inside a
  // Transaction.
  if (locking_ == Locking::kEachAccess && !file_.empty()) return eachExchange_;
  return device_;
}

void LocalDevice::begin() {
  if (locking_ != Locking::kEachAccess || file_.empty()) return;
  // Only the outermost begin locks the file and reloads it; nested ones only raise the count.
  if (depth_++ > 0) return;
  try {
    lock_.emplace(file_, FileLock::Exclusive);
    load();
  } catch (...) {
    lock_.reset();
    depth_ = 0;
    throw;
  }
}

void LocalDevice::end() {
  // An end without a matching begin (depth_ 0) does nothing.
  if (locking_ != Locking::kEachAccess || file_.empty() || depth_ == 0) return;
  if (--depth_ > 0) return;
  // Unlock releases the file lock even when the write below throws.
  struct Unlock {
    std::optional<FileLock>& lock;
    ~Unlock() { lock.reset(); }
  } unlock{lock_};
  // A file that did not exist stays so while the memory is the factory's.
  if (changedSinceLoad()) {
    writeFileAtomically(file_, memory().dump(1) + "\n");
  }
}

// If transact throws, the Transaction's destructor still ends it, which writes any change and
// swallows a std::exception from that write.
dpv1::Pdu LocalDevice::EachExchange::transact(const dpv1::Pdu& request) {
  Transaction transaction(owner_);
  dpv1::Pdu response = owner_.device_.transact(request);
  transaction.commit();
  return response;
}

LocalDevice::Transaction::Transaction(LocalDevice& device) : device_(&device) {
  device.begin();
}

// A null device_ means commit has already ended this transaction.
LocalDevice::Transaction::~Transaction() {
  if (device_ == nullptr) return;
  try {
    device_->end();
  } catch (const std::exception&) {
    // Unwinding already: the error that got here is the one to report.
  }
}

// device_ is cleared before end, so the destructor will not end the transaction a second time, and
// a throw from end reaches the caller.
void LocalDevice::Transaction::commit() {
  LocalDevice* device = device_;
  device_ = nullptr;
  device->end();
}

// Keys given in the initializer list are held sorted by nlohmann's object. The dump therefore
// lists format, level, records, version in the order that scannedSnapshot expects.
json LocalDevice::memory() const {
  const pa::SimulatedDevice::Snapshot snapshot = device_.snapshot();
  json records = json::array();
  for (const pa::RecordImage& record : snapshot.records) {
    records.push_back(
        {{"slot", record.slot}, {"index", record.index}, {"hex", pdu::hex(record.bytes, "")}});
  }
  return {{"format", kFormat},
          {"version", kVersion},
          {"level", levelName(snapshot.level)},
          {"records", records}};
}

void LocalDevice::restore(const json& memory) {
  // Checked whole before the device takes anything.
  device_.restore(snapshotFrom(memory));
}

bool LocalDevice::save() const {
  // With kEachAccess every transaction has written its memory already; a
  // save here would put an old copy over what others wrote since.
  if (file_.empty() || locking_ == Locking::kEachAccess) return false;
  // Unchanged memory is not written again (no new file, no fsync); a
  // device file that did not exist is made.
  if (fileExisted_ && !changedSinceLoad()) return false;
  std::optional<FileLock> writeLock;
  // An exclusive lock is taken just for the write unless lock_ is already held.
  if (!lock_) writeLock.emplace(file_, FileLock::Exclusive);
  writeFileAtomically(file_, memory().dump(1) + "\n");
  return true;
}

}  // namespace host
