// Every library object the module allocates is an instance of a thin
// subclass that only adds its own deleting destructor, so that allocation and
// release of it stay in this module.
#pragma once

#include <utility>

namespace engine {

template <class T>
class ModuleOwned final : public T {
 public:
  using T::T;
  ~ModuleOwned() override = default;
};

template <class T, class... Args>
T* makeOwned(Args&&... args) {
  return new ModuleOwned<T>(std::forward<Args>(args)...);
}

}  // namespace engine
