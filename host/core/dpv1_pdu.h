// Building DP-V1 read and write requests and taking their responses apart.
// Every response is checked against the request it answers: function code,
// slot and index echoed, length byte matching the data; anything else is a
// malformed answer, never a crash.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/dpv1.h"

namespace host::pdu {

// The response does not answer the request in a form DP-V1 allows.
class MalformedResponse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read request asking for up to kMaxData bytes: the device answers with
// the whole record.
dpv1::Pdu readRequest(int slot, int index);
// A write request carrying the record; throws std::invalid_argument when the
// data do not fit one PDU.
dpv1::Pdu writeRequest(int slot, int index, const std::vector<std::uint8_t>& data);

struct Response {
  bool negative = false;
  int code1 = 0;                   // Error_Code_1 of a negative response
  int code2 = 0;                   // Error_Code_2
  std::vector<std::uint8_t> data;  // the record of a positive read response
};

// Checks the response against its request; throws MalformedResponse.
Response parseResponse(const dpv1::Pdu& request, const dpv1::Pdu& response);

// "5E 01 10 F0" style: bytes as upper-case hex, blank-separated.
std::string hex(const std::vector<std::uint8_t>& bytes, const char* separator = " ");
// Parses contiguous hex ("5E0110F0"); throws std::invalid_argument.
std::vector<std::uint8_t> fromHex(const std::string& text);

}  // namespace host::pdu
