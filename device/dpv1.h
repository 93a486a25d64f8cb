// The boundary between a host and a PROFIBUS DP-V1 slave: one acyclic read or
// write exchange, a request PDU in and the response PDU out. The simulated
// device sits behind it in-process; a real class-2 master or a network gateway
// implements the same interface.
//
//   read request    5E slot index length
//   read response   5E slot index length data...
//   write request   5F slot index length data...
//   write response  5F slot index length
//   negative        DE (read) | DF (write), Error_Decode 80, Error_Code_1, Error_Code_2
#pragma once

#include <cstdint>
#include <vector>

namespace dpv1 {

using Pdu = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kRead = 0x5E;
inline constexpr std::uint8_t kWrite = 0x5F;
inline constexpr std::uint8_t kReadError = 0xDE;
inline constexpr std::uint8_t kWriteError = 0xDF;
inline constexpr std::uint8_t kErrorDecode = 0x80;  // DP-V1 error decode

// Error_Code_1, class 0xA (application).
inline constexpr std::uint8_t kFeatureNotSupported = 0xA9;

// Error_Code_1, class 0xB (access).
inline constexpr std::uint8_t kInvalidIndex = 0xB0;
inline constexpr std::uint8_t kWriteLengthError = 0xB1;
inline constexpr std::uint8_t kInvalidSlot = 0xB2;
inline constexpr std::uint8_t kTypeConflict = 0xB3;
inline constexpr std::uint8_t kInvalidArea = 0xB4;
inline constexpr std::uint8_t kStateConflict = 0xB5;
inline constexpr std::uint8_t kAccessDenied = 0xB6;
inline constexpr std::uint8_t kInvalidRange = 0xB7;
inline constexpr std::uint8_t kInvalidParameter = 0xB8;

// The largest data part of one PDU.
inline constexpr std::size_t kMaxData = 240;

class Channel {
 public:
  virtual ~Channel() = default;
  // Answers every request, malformed ones with a negative response. A
  // transport that gets no answer at all throws std::runtime_error.
  virtual Pdu transact(const Pdu& request) = 0;
};

}  // namespace dpv1
