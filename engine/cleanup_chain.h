// The chain of temporaries a calculation, validity function or method run
// owns. Whatever is added is released when the chain goes, newest first, on
// every way out of the function that holds it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class CleanupChain {
 public:
  CleanupChain() = default;
  CleanupChain(const CleanupChain&) = delete;
  CleanupChain& operator=(const CleanupChain&) = delete;
  ~CleanupChain() { release(); }

  // Takes ownership and hands the object back, so that the call can wrap the
  // expression that produced it. A null object is accepted and ignored.
  template <class T>
  T* Add(T* object) {
    if (object == nullptr) return nullptr;
    const Entry entry{object, [](void* p) { delete static_cast<T*>(p); }};
    // Most calculations hold a few temporaries: those need no allocation.
    if (inlineCount_ < kInline) {
      inline_[inlineCount_++] = entry;
    } else {
      overflow_.push_back(entry);
    }
    return object;
  }

 private:
  struct Entry {
    void* object;
    void (*destroy)(void*);
  };
  static constexpr size_t kInline = 8;

  void release() noexcept {
    for (auto it = overflow_.rbegin(); it != overflow_.rend(); ++it) it->destroy(it->object);
    while (inlineCount_ > 0) {
      const Entry& entry = inline_[--inlineCount_];
      entry.destroy(entry.object);
    }
  }

  Entry inline_[kInline];
  size_t inlineCount_ = 0;
  std::vector<Entry> overflow_;  // the entries after the first kInline, oldest first
};

}  // namespace engine
