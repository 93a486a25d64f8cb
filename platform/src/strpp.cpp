/*
 * Byte-string wrapper. A null pointer or a non-positive length gives the empty string. Left,
 * FindLast and strCompare report a missing byte as -1 and fold comparisons to -1, 0 or 1.
 */
#include "ddlib/strpp.h"

#include <cstring>

CStrPP::CStrPP(const char* text) : bytes_(text ? text : "") {}

CStrPP::CStrPP(const char* bytes, int length)
    : bytes_(bytes && length > 0 ? std::string(bytes, static_cast<size_t>(length))
                                 : std::string()) {}

CStrPP::~CStrPP() = default;

CStrPP& CStrPP::AddStr(const CStrPP& other) {
  bytes_ += other.bytes_;
  return *this;
}

CStrPP& CStrPP::AddStr(const char* other) {
  if (other) bytes_ += other;
  return *this;
}

CStrPP CStrPP::Left(int count) const {
  if (count <= 0) return CStrPP();
  // substr stops at the end, so a count past it gives the whole string: Left(10) of "abc" is
  // "abc".
  return CStrPP(bytes_.substr(0, static_cast<size_t>(count)));
}

int CStrPP::FindLast(char ch) const {
  const auto pos = bytes_.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CStrPP::strCompare(const CStrPP& other) const {
  const int result = std::strcmp(ptr(), other.ptr());
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
