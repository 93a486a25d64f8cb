// Positions of names in a list, found by hash: one flat table of positions
// (open addressing), no allocation per name. Built once for a list that does
// not change while it is used; where a name comes twice, the later counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

class NameIndex {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // `nameAt(i)` gives the name of position i for i < count.
  template <class NameAt>
  void build(size_t count, NameAt nameAt) {
    size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    slots_.assign(capacity, kEmpty);
    for (size_t i = 0; i < count; ++i) {
      const std::string_view name = nameAt(i);
      for (size_t at = hashOf(name) & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
        if (slots_[at] == kEmpty) {
          slots_[at] = static_cast<std::uint32_t>(i);
          break;
        }
        if (nameAt(slots_[at]) == name) {
          slots_[at] = static_cast<std::uint32_t>(i);  // the later one counts
          break;
        }
      }
    }
  }

  template <class NameAt>
  size_t find(std::string_view name, NameAt nameAt) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t at = hashOf(name) & mask; slots_[at] != kEmpty; at = (at + 1) & mask) {
      if (nameAt(slots_[at]) == name) return slots_[at];
    }
    return kNone;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  // FNV-1a: short names, a few instructions a byte.
  static size_t hashOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash ^ (hash >> 32));
  }

  std::vector<std::uint32_t> slots_;
};

}  // namespace host
