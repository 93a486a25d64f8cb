// Minimal answers until the module-wide strings are in place.
#include "module/module_information.h"

namespace module {

CStrPP ModuleInformation::GetVendorName() {
  return "Harnveld";
}
CStrPP ModuleInformation::GetDeviceName() {
  return "Nivaro M/S / NVX 5x/7x / PA / V1.3";
}
CStrPP ModuleInformation::GetDescription() {
  return "Level (Discrete In)";
}
CStrPP ModuleInformation::GetHelpFileName() {
  return "TSRHVPB152b0102M.html";
}
CStrPP ModuleInformation::GetWellKnownItemName(int) {
  return CStrPP();
}
CStrPP ModuleInformation::GetPropertyNames() {
  return CStrPP();
}
CStrPP ModuleInformation::GetPropertyValue(const CStrPP&) {
  return CStrPP();
}
CStrPP ModuleInformation::GetSpecialItemName(int) {
  return CStrPP();
}
CStrPP ModuleInformation::GetModuleBasePath() {
  return CStrPP();
}
CStrPP ModuleInformation::GetDllPath() {
  return CStrPP();
}
CStrPP ModuleInformation::GetVersionCaption() {
  return "Version:";
}
CStrPP ModuleInformation::GetVersionA() {
  return "1.5.153.348";
}
CStrPP ModuleInformation::GetVersionB() {
  return "1.0.1";
}
CStrPP ModuleInformation::GetTechnicalDescription() {
  return "1:17;5419,2,1";
}
CStrPP ModuleInformation::GetCreationDate() {
  return "Tue Oct 27 16:10:39 2015";
}

}  // namespace module
