// The two objects a device module hands its host, and the module's exports.
#pragma once

#include <cstdint>

#include "ddsdk/host_interfaces.h"

// Who the module is. Every text is a fresh copy the caller owns.
class ModuleInformationInterface {
 public:
  virtual ~ModuleInformationInterface() = default;
  virtual int GetCodeA() = 0;
  virtual int GetManufacturerId() = 0;
  virtual int GetCodeB() = 0;
  virtual int GetLogoBitmapId() = 0;
  virtual CStrPP GetVendorName() = 0;
  virtual int GetIdentNumber() = 0;
  virtual int GetIconId() = 0;
  virtual int GetDeviceBitmapId() = 0;
  virtual CStrPP GetDeviceName() = 0;
  virtual CStrPP GetDescription() = 0;
  virtual int GetCodeC() = 0;
  virtual CStrPP GetHelpFileName() = 0;
  virtual CStrPP GetWellKnownItemName(int code) = 0;
  virtual CStrPP GetPropertyNames() = 0;
  virtual CStrPP GetPropertyValue(const CStrPP& name) = 0;
  virtual CStrPP GetSpecialItemName(int code) = 0;
  virtual CStrPP GetModuleBasePath() = 0;
  virtual CStrPP GetDllPath() = 0;
  virtual CStrPP GetVersionCaption() = 0;
  virtual CStrPP GetVersionA() = 0;
  virtual CStrPP GetVersionB() = 0;
  virtual CStrPP GetTechnicalDescription() = 0;
  virtual CStrPP GetCreationDate() = 0;
};

// The calculation object. The typed Calculate entries all behave alike; the
// host picks the one of the item's class.
class AttributeCalculationInterface {
 public:
  virtual ~AttributeCalculationInterface() = default;
  virtual void Init(CalcHost* host) = 0;
  virtual bool IsAvailable() = 0;
  virtual void Exit() = 0;
  virtual void BuildCatalogue() = 0;
  virtual CDDVariable* Calculate(CalculationContext* context, CDDVariable* item) = 0;
  virtual CDDCommand* Calculate(CalculationContext* context, CDDCommand* item) = 0;
  virtual CDDMenu* Calculate(CalculationContext* context, CDDMenu* item) = 0;
  virtual CDDEditDisplay* Calculate(CalculationContext* context, CDDEditDisplay* item) = 0;
  virtual CDDMethod* Calculate(CalculationContext* context, CDDMethod* item) = 0;
  virtual CDDRefresh* Calculate(CalculationContext* context, CDDRefresh* item) = 0;
  virtual CDDUnit* Calculate(CalculationContext* context, CDDUnit* item) = 0;
  virtual CDDWriteAsOne* Calculate(CalculationContext* context, CDDWriteAsOne* item) = 0;
  virtual CDDArray* Calculate(CalculationContext* context, CDDArray* item) = 0;
  virtual bool CalculateMenuValidity(CalculationContext* context, CDDMenu* menu) = 0;
  virtual CDDCollection* Calculate(CalculationContext* context, CDDCollection* item) = 0;
  virtual bool CalculateMethodValidity(CalculationContext* context, CDDMethod* method) = 0;
  virtual int32_t ExecuteMethod(CalculationContext* context, CDDMethod* method,
                                MethodArgument argument, bool suppressAbort) = 0;
  virtual CDDItemArray* Calculate(CalculationContext* context, CDDItemArray* item) = 0;
  virtual CDDConnection* Calculate(CalculationContext* context, CDDConnection* item) = 0;
  virtual CDDBlock* Calculate(CalculationContext* context, CDDBlock* item) = 0;
  virtual CDDRecord* Calculate(CalculationContext* context, CDDRecord* item) = 0;
  virtual CDDVariableList* Calculate(CalculationContext* context, CDDVariableList* item) = 0;
  virtual bool CalculateVariableValidity(CalculationContext* context, CDDVariable* variable) = 0;
  virtual CDDResponseCodes* Calculate(CalculationContext* context, CDDResponseCodes* item) = 0;
  virtual CDDChart* Calculate(CalculationContext* context, CDDChart* item) = 0;
  virtual CDDGraph* Calculate(CalculationContext* context, CDDGraph* item) = 0;
};

// The module's exports, as a host looks them up by name.
#if defined(_WIN32)
#define DDMODULE_CALL __stdcall
#else
#define DDMODULE_CALL
#endif

using GetAttributeCalculationFn = AttributeCalculationInterface* (*)();
using GetInformationFn = ModuleInformationInterface* (*)();
using GetAttributeCalcDataCategoryFn = void (*)(uint16_t** table, int32_t* count);
using DllRegisterServerFn = int32_t(DDMODULE_CALL*)();
using DllUnregisterServerFn = int32_t(DDMODULE_CALL*)();

// Calls whichever typed Calculate entry belongs to the object's class.
// Hosts use it so that they need not switch over the classes themselves.
DDLIB_API CDDObject* ddCalculateAny(AttributeCalculationInterface& calculation,
                                    CalculationContext* context, CDDObject* item);
