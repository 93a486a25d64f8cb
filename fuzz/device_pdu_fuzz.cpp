// Feeds arbitrary bytes to the simulated device as a stream of PDUs: each
// PDU is a length byte followed by that many bytes (the last one takes what
// is left). Every answer must be a well-formed PDU; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/dpv1_check.h"
#include "device/simulated_device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pa::SimulatedDevice device;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = data[at++];
    const std::size_t take = length < size - at ? length : size - at;
    const dpv1::Pdu request(data + at, data + at + take);
    at += take;
    if (request.size() == 1) {  // a one-byte "PDU" turns the level over instead
      device.setLevel(request[0] & 1 ? pa::SimulatedDevice::Level::Covered
                                     : pa::SimulatedDevice::Level::Free);
      continue;
    }
    if (!dpv1::isWellFormedResponse(request, device.transact(request))) std::abort();
  }
  return 0;
}
