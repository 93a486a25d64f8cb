// The floor a module's calculation is measured against: the same object,
// built by hand through the object library's own operations from attributes
// already at hand, each attribute put once. The benchmarks in bench/ compare
// the module with it; a test checks that both give the same JSON.
#pragma once

#include <memory>

#include "ddlib/ddlib.h"

namespace handbuilt {

// A new object of the reference's kind with every attribute of the
// reference, put through put/set/Add as a module would.
std::unique_ptr<CDDObject> rebuild(const CDDObject& reference);

}  // namespace handbuilt
