// CStrPP: the library's byte string. It holds bytes as given (the device
// texts are Windows-1252) and never interprets an encoding.
#pragma once

#include <string>
#include <string_view>

#include "ddlib/export.h"

class DDLIB_API CStrPP {
 public:
  CStrPP() = default;
  CStrPP(const char* text);  // NOLINT: built from literals everywhere
  CStrPP(const char* bytes, int length);
  explicit CStrPP(std::string bytes) : bytes_(std::move(bytes)) {}
  // Bytes of a known length: nothing to measure.
  explicit CStrPP(std::string_view bytes) : bytes_(bytes) {}
  CStrPP(const CStrPP&) = default;
  CStrPP(CStrPP&&) noexcept = default;
  CStrPP& operator=(const CStrPP&) = default;
  CStrPP& operator=(CStrPP&&) noexcept = default;
  virtual ~CStrPP();

  // Appends the other text and returns this string.
  CStrPP& AddStr(const CStrPP& other);
  CStrPP& AddStr(const char* other);

  int Length() const { return static_cast<int>(bytes_.size()); }
  const char* ptr() const { return bytes_.c_str(); }

  // The first `count` bytes (all of them when count exceeds the length,
  // the empty text when count is negative).
  CStrPP Left(int count) const;
  // Position of the last occurrence of `ch`, -1 when there is none.
  int FindLast(char ch) const;
  // Byte-wise comparison: negative, 0 or positive like strcmp.
  int strCompare(const CStrPP& other) const;

  const std::string& bytes() const { return bytes_; }
  bool operator==(const CStrPP& other) const { return bytes_ == other.bytes_; }
  bool operator!=(const CStrPP& other) const { return bytes_ != other.bytes_; }

 private:
  std::string bytes_;
};
