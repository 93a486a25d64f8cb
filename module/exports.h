// The module's five exports, under plain undecorated names.
#pragma once

#include <cstdint>

#include "ddsdk/module_interfaces.h"

#if defined(_WIN32)
#define DDMODULE_EXPORT
#else
// Outside Windows, default visibility keeps these symbols exported even when a build hides symbols
// by default; on Windows the macro expands to nothing.
#define DDMODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
DDMODULE_EXPORT AttributeCalculationInterface* GetAttributeCalculation();
DDMODULE_EXPORT ModuleInformationInterface* GetInformation();
DDMODULE_EXPORT void GetAttributeCalcDataCategory(uint16_t** table, int32_t* count);
DDMODULE_EXPORT int32_t DDMODULE_CALL DllRegisterServer();
DDMODULE_EXPORT int32_t DDMODULE_CALL DllUnregisterServer();
}
