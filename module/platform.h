// What the module needs from the operating system. Each platform implements
// these in its own module/platform_<os>_*.cpp files.
#pragma once

#include <memory>

#include "ddlib/strpp.h"
#include "module/registry_writer.h"

namespace module::platform {

// The module's own file as an absolute path in long form; the empty text if
// the platform cannot tell.
CStrPP ownModulePath();

// The machine-wide registry where device modules are registered; null if it
// cannot be reached.
std::unique_ptr<RegistryWriter> machineRegistry();

}  // namespace module::platform
