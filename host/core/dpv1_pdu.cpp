/*
 * Encodes DP-V1 read and write requests as byte vectors and checks a response against the request
 * it answers. A request is four header bytes (function, slot, index, length), followed by the data
 * for a write. parseResponse reads function, address and length back out of the request, so it
 * must be given the exact request that was sent. hex and fromHex convert byte vectors to and from
 * hex text.
 */
#include "host/core/dpv1_pdu.h"

#include <cstdio>

namespace host::pdu {

namespace {

constexpr std::size_t kHeader = 4;          // function, slot, index, length
constexpr std::size_t kNegativeLength = 4;  // function, decode, code 1, code 2

std::uint8_t addressByte(int value, const char* what) {
  // Slot and index each occupy one byte, so a value outside 0 to 255 is refused instead of being
  // truncated.
  if (value < 0 || value > 255) {
    throw std::invalid_argument(std::string(what) + " " + std::to_string(value) +
                                " does not fit one byte");
  }
  return static_cast<std::uint8_t>(value);
}

std::string byteText(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

dpv1::Pdu readRequest(int slot, int index) {
  // A read's length byte is the largest answer accepted; parseResponse rejects any reply longer
  // than it.
  return {dpv1::kRead, addressByte(slot, "slot"), addressByte(index, "index"),
          static_cast<std::uint8_t>(dpv1::kMaxData)};
}

dpv1::Pdu writeRequest(int slot, int index, const std::vector<std::uint8_t>& data) {
  // Data beyond kMaxData is refused before any byte of the request is built.
  if (data.size() > dpv1::kMaxData) {
    throw std::invalid_argument("a record of " + std::to_string(data.size()) +
                                " bytes does not fit one PDU");
  }
  dpv1::Pdu request;
  request.reserve(kHeader + data.size());
  request.push_back(dpv1::kWrite);
  request.push_back(addressByte(slot, "slot"));
  request.push_back(addressByte(index, "index"));
  request.push_back(static_cast<std::uint8_t>(data.size()));
  request.insert(request.end(), data.begin(), data.end());
  return request;
}

Response parseResponse(const dpv1::Pdu& request, const dpv1::Pdu& response) {
  // The request must at least hold its header, because the function, slot, index and length are
  // read from it below.
  if (request.size() < kHeader) throw std::invalid_argument("the request is no DP-V1 request");
  const std::uint8_t function = request[0];
  if (response.empty()) throw MalformedResponse("empty response");
  const std::uint8_t answered = response[0];
  // A negative response sets bit 0x80 on the request's function code. It must be exactly 4 bytes
  // carrying the expected error decode, and only its two codes are returned.
  if (answered == (function | 0x80)) {
    if (response.size() != kNegativeLength) {
      throw MalformedResponse("negative response of " + std::to_string(response.size()) +
                              " bytes, not 4");
    }
    if (response[1] != dpv1::kErrorDecode) {
      throw MalformedResponse("negative response with error decode " + byteText(response[1]));
    }
    return Response{true, response[2], response[3], {}};
  }
  // Any other function code, such as a read answered with the write code, is malformed.
  if (answered != function) {
    throw MalformedResponse("function code " + byteText(answered) + " answers " +
                            byteText(function));
  }
  if (response.size() < kHeader) throw MalformedResponse("response shorter than its header");
  // Slot and index must be echoed exactly, so a reply meant for another record is rejected.
  if (response[1] != request[1] || response[2] != request[2]) {
    throw MalformedResponse("response for slot " + std::to_string(response[1]) + " index " +
                            std::to_string(response[2]) + " answers slot " +
                            std::to_string(request[1]) + " index " + std::to_string(request[2]));
  }
  const std::size_t length = response[3];
  if (function == dpv1::kWrite) {
    // A write answer carries no data: exactly the header, with its length byte echoing the number
    // of bytes written.
    if (response.size() != kHeader || length != request[3]) {
      throw MalformedResponse("write response does not echo the length " +
                              std::to_string(request[3]));
    }
    return {};
  }
  // The length byte must match the bytes actually present. Example: length 3 needs a 7-byte
  // response.
  if (response.size() != kHeader + length) {
    throw MalformedResponse("read response announces " + std::to_string(length) +
                            " bytes and carries " + std::to_string(response.size() - kHeader));
  }
  // A shorter record than asked for is fine; only a longer one breaks the request's limit.
  if (length > request[3]) {
    throw MalformedResponse("read response of " + std::to_string(length) + " bytes where at most " +
                            std::to_string(request[3]) + " were asked for");
  }
  return Response{false, 0, 0, {response.begin() + kHeader, response.end()}};
}

std::string hex(const std::vector<std::uint8_t>& bytes, const char* separator) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) text += separator;
    // High nibble first: 0x5E gives "5E".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::vector<std::uint8_t> fromHex(const std::string& text) {
  // The lambda throws on any non-hex character, and the message quotes the whole text.
  auto digit = [&text](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("'" + text + "' is no hex string");
  };
  // Checked before the loop so text[i + 1] is always in range.
  if (text.size() % 2 != 0)
    throw std::invalid_argument("'" + text + "' has an odd number of digits");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
  }
  return bytes;
}

}  // namespace host::pdu
