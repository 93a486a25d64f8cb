// Talking to the simulated device in tests only through PDUs: requests,
// answers, and the directory decoded from the bytes a read of slot 1,
// index 0 gives (as a host would, without the device's own tables).
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/dpv1.h"

namespace device_bus {

using Bytes = std::vector<std::uint8_t>;

inline dpv1::Pdu readRequest(std::uint8_t slot, std::uint8_t index,
                             std::uint8_t most = dpv1::kMaxData) {
  return {dpv1::kRead, slot, index, most};
}

inline dpv1::Pdu writeRequest(std::uint8_t slot, std::uint8_t index, const Bytes& data) {
  dpv1::Pdu pdu{dpv1::kWrite, slot, index, static_cast<std::uint8_t>(data.size())};
  pdu.insert(pdu.end(), data.begin(), data.end());
  return pdu;
}

inline dpv1::Pdu negative(std::uint8_t function, std::uint8_t code1) {
  return {function, dpv1::kErrorDecode, code1, 0};
}

// Big-endian bytes of an unsigned value.
inline Bytes be(std::uint32_t value, int size) {
  Bytes out(static_cast<std::size_t>(size));
  for (int i = size - 1; i >= 0; --i, value >>= 8) out[static_cast<std::size_t>(i)] = value & 0xFF;
  return out;
}

inline Bytes text(const std::string& s, std::size_t size) {
  Bytes out(s.begin(), s.end());
  out.resize(size, ' ');
  return out;
}

struct BlockPlace {
  std::uint8_t slot;
  std::uint8_t start;
  std::uint16_t count;
};

// The block pointers of the directory, by kind (0 physical, 1 transducer,
// 2 function: the order of the composite list), from the directory's bytes:
// a 12-byte header (Dir_ID, Rev_Number, Num_Dir_Obj, Num_Dir_Entry,
// First_Comp_List_Dir_Entry, Num_Comp_List_Dir_Entry), then 4-byte entries
// numbered from 1.
inline std::map<int, BlockPlace> decodeDirectory(const dpv1::Pdu& response) {
  if (response.size() < 4 || response[0] != dpv1::kRead) throw std::runtime_error("no directory");
  const Bytes d(response.begin() + 4, response.end());
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(d.at(at) << 8 | d.at(at + 1));
  };
  auto entry = [](std::size_t number) { return 12 + (number - 1) * 4; };
  std::map<int, BlockPlace> places;
  const std::uint16_t firstList = u16(8);
  for (int kind = 0; kind < u16(10); ++kind) {
    const std::size_t list = entry(firstList + kind);
    const std::size_t pointer = entry(d.at(list + 1));
    places[kind] = {d.at(pointer), d.at(pointer + 1), u16(pointer + 2)};
  }
  return places;
}

}  // namespace device_bus
