// Whether a response PDU is a well-formed answer to a request: a positive
// read response echoes slot and index and carries as many data bytes as its
// length byte says, no more than were asked; a positive write response
// echoes the request's first four bytes; a negative response is four bytes,
// DE (or DF for a write), Error_Decode 80, an Error_Code_1 and 0. A host can
// check what comes back from any device with it.
#pragma once

#include "device/dpv1.h"

namespace dpv1 {

inline bool isWellFormedResponse(const Pdu& request, const Pdu& response) {
  if (response.size() < 4) return false;
  const bool writeRequest = !request.empty() && request[0] == kWrite;
  switch (response[0]) {
    case kRead:
      return request.size() == 4 && request[0] == kRead && response[1] == request[1] &&
             response[2] == request[2] && response[3] <= request[3] &&
             response.size() == 4U + response[3];
    case kWrite:
      return writeRequest && response.size() == 4 && request.size() >= 4 &&
             Pdu(request.begin(), request.begin() + 4) == response;
    case kReadError:
    case kWriteError:
      return response.size() == 4 && (response[0] == kWriteError) == writeRequest &&
             response[1] == kErrorDecode && response[2] >= 0xA0 && response[3] == 0;
    default:
      return false;
  }
}

}  // namespace dpv1
