// The texts the engine sends to the host's MessageSink.
#pragma once

#include "ddlib/strpp.h"

namespace engine {

// ":   0,  0 : " followed by the message.
CStrPP errorText(const CStrPP& message);

CStrPP illegalObjectIdText(const char* operation, const CStrPP& itemName);

inline const char* const kVariableValidity = "Variable";
inline const char* const kMethodValidity = "Method";
inline const char* const kMenuValidity = "Menu";

}  // namespace engine
