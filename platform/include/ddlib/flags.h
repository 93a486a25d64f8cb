// Flags addressed by code (the class flags of variables and methods, the
// qualifications of menu items) as two bit masks: which codes were put at
// all, and which of those were put true. A code put false stays apart from a
// code never put.
#pragma once

#include <cstdint>

class CDDFlags {
 public:
  // Codes 0..31 can be held; a put of any other code is ignored.
  static constexpr int kCodeCount = 32;

  void put(int code, bool set) noexcept {
    if (code < 0 || code >= kCodeCount) return;
    const uint32_t bit = uint32_t{1} << code;
    put_ |= bit;
    set_ = set ? (set_ | bit) : (set_ & ~bit);
  }
  bool isPut(int code) const noexcept {
    return code >= 0 && code < kCodeCount && (put_ >> code) & 1U;
  }
  // True only when the code was put and its last value was true.
  bool isSet(int code) const noexcept {
    return code >= 0 && code < kCodeCount && (set_ >> code) & 1U;
  }
  // Bit n stands for code n.
  uint32_t putMask() const noexcept { return put_; }
  uint32_t setMask() const noexcept { return set_; }

  bool operator==(const CDDFlags&) const = default;

 private:
  uint32_t put_ = 0;
  uint32_t set_ = 0;  // always a subset of put_
};
