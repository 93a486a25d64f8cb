#include "engine/error_text.h"

namespace engine {

namespace {
// Joins like the generated code does: copy the left operand, append the
// right one, hand the result back by value.
CStrPP join(const CStrPP& left, const CStrPP& right) {
  CStrPP result(left);
  result.AddStr(right);
  return result;
}
}  // namespace

CStrPP errorText(const CStrPP& message) {
  return join(":   0,  0 : ", message);
}

CStrPP illegalObjectIdText(const char* operation, const CStrPP& itemName) {
  CStrPP message("illegal object ID (calculate ");
  message.AddStr(operation);
  message.AddStr(" validity) for object ");
  return errorText(join(message, itemName));
}

}  // namespace engine
