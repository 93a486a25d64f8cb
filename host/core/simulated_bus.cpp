/*
 * Turns the bus settings into files and times: a timing name into a BusTiming, a PDU size into
 * modelled PA wire time, and a segment and address into the device file's path, checked first.
 * BusGate::transact holds the segment's lock file exclusively for the whole exchange and passes
 * the request to the device channel. With PA timing, it then adds the exchange's wire time to its
 * running total and sleeps for whatever part of it the device call did not already take.
 */
#include "host/core/simulated_bus.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "host/core/atomic_file.h"
#include "host/core/errors.h"

namespace host {

BusTiming busTimingFromName(const std::string& name) {
  if (name == "none") return BusTiming::kNone;
  if (name == "pa") return BusTiming::kPa;
  throw UsageError("--bus-timing takes none or pa, not '" + name + "'");
}

// Rounded to the nearest microsecond. For example, a 10-byte PDU is (10 + 11) * 11 = 231 bits, and
// 231 / 31250 s is 7392 us.
std::chrono::microseconds paTelegramTime(std::size_t pduBytes) {
  const double bits = static_cast<double>(pduBytes + kPaFrameBytes) * kPaBitsPerByte;
  return std::chrono::microseconds(static_cast<long long>(bits * 1e6 / kPaBitsPerSecond + 0.5));
}

std::chrono::microseconds paExchangeTime(std::size_t requestBytes, std::size_t responseBytes) {
  return paTelegramTime(requestBytes) + kPaReactionTime + paTelegramTime(responseBytes);
}

namespace {

// Only letters, digits, '.', '_' and '-' are allowed, at most 64 of them, and neither "." nor
// "..". This keeps the segment exactly one folder below the bus folder.
bool isSegmentName(const std::string& segment) {
  if (segment.empty() || segment.size() > 64 || segment == "." || segment == "..") return false;
  for (const char c : segment) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string busDeviceFile(const std::string& bus, const std::string& segment, int address,
                          bool make) {
  if (!isSegmentName(segment)) throw UsageError("'" + segment + "' is no segment name");
  if (address < 0 || address > 126) {
    throw UsageError("address " + std::to_string(address) + " is outside 0..126");
  }
  const std::filesystem::path folder = std::filesystem::path(bus) / segment;
  if (make) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw std::runtime_error("cannot make the segment folder " + folder.string() + ": " +
                               error.message());
    }
  }
  return (folder / (std::to_string(address) + ".json")).string();
}

std::string busSegmentLock(const std::string& bus, const std::string& segment) {
  return (std::filesystem::path(bus) / segment / "segment").string();
}

dpv1::Pdu BusGate::transact(const dpv1::Pdu& request) {
  std::optional<FileLock> turn;
  // The lock lives until `turn` goes out of scope at the return. `start` is taken after acquiring
  // it, so waiting for another process's exchange is not counted as wire time.
  if (!segmentLock_.empty()) turn.emplace(segmentLock_, FileLock::Exclusive);
  const auto start = std::chrono::steady_clock::now();
  dpv1::Pdu response = device_.transact(request);
  if (timing_ == BusTiming::kPa) {
    const std::chrono::microseconds onWire = paExchangeTime(request.size(), response.size());
    busTime_ += onWire;
    // Only what remains of the modelled time is slept. For example, 20 ms modelled with a device
    // answer after 3 ms leaves 17 ms. A device slower than the model adds no wait, though busTime_
    // still grows by the modelled amount.
    const auto left = start + onWire - std::chrono::steady_clock::now();
    if (left > left.zero()) std::this_thread::sleep_for(left);
  }
  return response;
}

}  // namespace host
