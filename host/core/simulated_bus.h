// The simulated field: a folder with one folder per bus segment and in it
// one device file per address (DIR/SEGMENT/ADDRESS.json, local_device.h),
// and the time a PA segment needs to carry each exchange.
//
// A PA segment runs at 31.25 kbit/s, 11 bits a byte on the wire (start,
// eight data bits, parity, stop). One DP-V1 exchange is a request telegram
// and a response telegram, each the PDU in a variable-length frame of 11
// bytes (SD2 LE LEr SD2 DA SA FC DSAP SSAP, then FCS ED), and the device's
// reaction time between them. With timing on, an exchange takes at least
// that long; a segment carries one exchange at a time (its lock file,
// DIR/SEGMENT/segment.lock, shared by every process on that bus).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "device/dpv1.h"

namespace host {

enum class BusTiming { kNone, kPa };

// "none" or "pa"; UsageError otherwise.
BusTiming busTimingFromName(const std::string& name);

inline constexpr double kPaBitsPerSecond = 31250.0;
inline constexpr int kPaBitsPerByte = 11;
inline constexpr int kPaFrameBytes = 11;
// What the device takes from the end of a request to the start of its
// answer: the time a PA field device and its coupler typically take for an
// acyclic service.
inline constexpr std::chrono::microseconds kPaReactionTime{10000};

// One telegram carrying a PDU of that many bytes, frame included.
std::chrono::microseconds paTelegramTime(std::size_t pduBytes);
// Request, reaction, response.
std::chrono::microseconds paExchangeTime(std::size_t requestBytes, std::size_t responseBytes);

// DIR/SEGMENT/ADDRESS.json; the segment's folder made when missing when
// `make` is set. UsageError for an ill-formed segment or an address outside
// 0..126.
std::string busDeviceFile(const std::string& bus, const std::string& segment, int address,
                          bool make = false);
std::string busSegmentLock(const std::string& bus, const std::string& segment);

// The way to one device's channel: its segment's turn, then the modelled
// time on the wire (nothing of either when not asked for).
class BusGate final : public dpv1::Channel {
 public:
  BusGate(dpv1::Channel& device, std::string segmentLock, BusTiming timing)
      : device_(device), segmentLock_(std::move(segmentLock)), timing_(timing) {}
  dpv1::Pdu transact(const dpv1::Pdu& request) override;
  // The bus time modelled so far.
  std::chrono::microseconds busTime() const { return busTime_; }
  bool timed() const { return timing_ != BusTiming::kNone; }

 private:
  dpv1::Channel& device_;
  std::string segmentLock_;  // "" for a device on no segment
  BusTiming timing_;
  std::chrono::microseconds busTime_{0};
};

}  // namespace host
