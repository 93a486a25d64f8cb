// The information object: who this module is. It holds no data; every answer
// is a constant of the module or a copy of a module-wide string.
#pragma once

#include "ddsdk/module_interfaces.h"

namespace module {

class ModuleInformation final : public ModuleInformationInterface {
 public:
  int GetCodeA() override { return 1; }
  int GetManufacturerId() override { return 17; }
  int GetCodeB() override { return 101; }
  int GetLogoBitmapId() override { return 103; }
  CStrPP GetVendorName() override;
  int GetIdentNumber() override { return 5419; }
  int GetIconId() override { return 102; }
  int GetDeviceBitmapId() override { return 104; }
  CStrPP GetDeviceName() override;
  CStrPP GetDescription() override;
  int GetCodeC() override { return 21; }
  CStrPP GetHelpFileName() override;
  CStrPP GetWellKnownItemName(int code) override;
  CStrPP GetPropertyNames() override;
  CStrPP GetPropertyValue(const CStrPP& name) override;
  CStrPP GetSpecialItemName(int code) override;
  CStrPP GetModuleBasePath() override;
  CStrPP GetDllPath() override;
  CStrPP GetVersionCaption() override;
  CStrPP GetVersionA() override;
  CStrPP GetVersionB() override;
  CStrPP GetTechnicalDescription() override;
  CStrPP GetCreationDate() override;
};

}  // namespace module
