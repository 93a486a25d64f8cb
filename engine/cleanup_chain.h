// The chain of temporaries a calculation, validity function or method run
// owns. Whatever is added is released when the chain goes, newest first, on
// every way out of the function that holds it.
#pragma once

#include <memory>

namespace engine {

class CleanupChain {
 public:
  CleanupChain() = default;
  CleanupChain(const CleanupChain&) = delete;
  CleanupChain& operator=(const CleanupChain&) = delete;
  ~CleanupChain() { release(head_); }

  // Takes ownership and hands the object back, so that the call can wrap the
  // expression that produced it. A null object is accepted and ignored.
  template <class T>
  T* Add(T* object) {
    if (object == nullptr) return nullptr;
    if (head_.object != nullptr) {
      auto older = std::make_unique<Node>();
      older->next = std::move(head_.next);
      older->object = head_.object;
      older->destroy = head_.destroy;
      head_.next = std::move(older);
    }
    head_.object = object;
    head_.destroy = [](void* p) { delete static_cast<T*>(p); };
    return object;
  }

 private:
  struct Node {
    std::unique_ptr<Node> next;
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  // Releases the node's object and then the older nodes, iteratively so that
  // a long chain cannot exhaust the stack.
  static void release(Node& head) {
    if (head.object) head.destroy(head.object);
    std::unique_ptr<Node> next = std::move(head.next);
    while (next) {
      if (next->object) next->destroy(next->object);
      next = std::move(next->next);
    }
  }

  Node head_;
};

}  // namespace engine
