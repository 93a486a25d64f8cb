/*
 * These are the C entry points the host loads. Both factories use nothrow new, so a failed
 * allocation returns null instead of throwing, and the registration calls are forwarded to the
 * module's own functions.
 */
#include "module/exports.h"

#include <new>

#include "engine/attribute_calculation.h"
#include "engine/data_category.h"
#include "module/module_information.h"
#include "module/registration.h"

extern "C" {

AttributeCalculationInterface* GetAttributeCalculation() {
  return new (std::nothrow) engine::AttributeCalculation();
}

ModuleInformationInterface* GetInformation() {
  return new (std::nothrow) module::ModuleInformation();
}

// Hands out the table's own storage, not a copy.
void GetAttributeCalcDataCategory(uint16_t** table, int32_t* count) {
  *table = engine::dataCategoryTable.data();
  *count = static_cast<int32_t>(engine::dataCategoryTable.size());
}

int32_t DDMODULE_CALL DllRegisterServer() {
  return module::registerModule();
}

int32_t DDMODULE_CALL DllUnregisterServer() {
  return module::unregisterModule();
}
}
