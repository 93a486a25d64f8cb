// A small stand-in for a PA device behind dpv1::Channel, for host tests that
// must not depend on the simulated device's rules: a directory in the
// profile's layout, records that take any write of their length, negative
// responses that a test scripts, and a log of every exchange.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "device/dpv1.h"

namespace testing_support {

class FakePaChannel : public dpv1::Channel {
 public:
  struct Block {
    std::uint8_t slot;
    std::uint8_t start;
    std::uint16_t parameters;
  };

  // Physical, Transducer and Function Block where the simulated device puts
  // them; no link objects.
  FakePaChannel() : FakePaChannel({{0, 16, 55}, {0, 80, 40}, {1, 16, 25}}) {}
  explicit FakePaChannel(std::vector<Block> blocks) {
    // Header, then three composite list entries (PB, TB, FB, LO) and the
    // composite directory entries after them.
    const auto count = static_cast<std::uint8_t>(blocks.size());
    std::vector<std::uint8_t> directory = {
        0, 0, 0, 1, 0, 1, 0, static_cast<std::uint8_t>(4 + count), 0, 1, 0, 4};
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
      const bool present = kind < count;
      directory.insert(directory.end(), {0, static_cast<std::uint8_t>(present ? 5 + kind : 1), 0,
                                         static_cast<std::uint8_t>(present ? 1 : 0)});
    }
    for (const Block& block : blocks) {
      directory.insert(directory.end(),
                       {block.slot, block.start, 0, static_cast<std::uint8_t>(block.parameters)});
    }
    records[{1, 0}] = directory;
  }

  dpv1::Pdu transact(const dpv1::Pdu& request) override {
    requests.push_back(request);
    dpv1::Pdu response = answer(request);
    if (scripted) response = *std::exchange(scripted, std::nullopt);
    responses.push_back(response);
    return response;
  }

  // The answer to the next request, whatever it asks.
  std::optional<dpv1::Pdu> scripted;
  // (slot, absolute index) -> bytes. A write to an unknown address creates
  // the record; one of another length than a known record gets 0xB1.
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> records;
  // Addresses whose writes are refused with this Error_Code_1.
  std::map<std::pair<int, int>, std::uint8_t> refuseWrites;
  std::vector<dpv1::Pdu> requests;
  std::vector<dpv1::Pdu> responses;

 private:
  dpv1::Pdu answer(const dpv1::Pdu& request) {
    if (request.size() < 4) return negative(dpv1::kReadError, dpv1::kInvalidIndex);
    const std::pair<int, int> address{request[1], request[2]};
    if (request[0] == dpv1::kRead) {
      const auto it = records.find(address);
      if (it == records.end()) return negative(dpv1::kReadError, dpv1::kInvalidIndex);
      dpv1::Pdu response{dpv1::kRead, request[1], request[2],
                         static_cast<std::uint8_t>(it->second.size())};
      response.insert(response.end(), it->second.begin(), it->second.end());
      return response;
    }
    const auto refused = refuseWrites.find(address);
    if (refused != refuseWrites.end()) return negative(dpv1::kWriteError, refused->second);
    std::vector<std::uint8_t> data(request.begin() + 4, request.end());
    const auto it = records.find(address);
    if (it != records.end() && it->second.size() != data.size()) {
      return negative(dpv1::kWriteError, dpv1::kWriteLengthError);
    }
    records[address] = data;
    return {dpv1::kWrite, request[1], request[2], request[3]};
  }

  static dpv1::Pdu negative(std::uint8_t function, std::uint8_t code) {
    return {function, dpv1::kErrorDecode, code, 0};
  }
};

}  // namespace testing_support
