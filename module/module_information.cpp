/*
 * Answers the host's questions about the module. Fixed texts, paths and versions are passed
 * through from the module's string and property helpers, while two small tables map a host code to
 * an item name. A code that a table does not list yields a default-constructed CStrPP.
 */
#include "module/module_information.h"

#include "module/module_strings.h"
#include "module/properties.h"

namespace module {

namespace {

struct CodedName {
  int code;
  const char* name;
};

// The host's entry points into the menus; codes not listed have none.
constexpr CodedName kWellKnownItemNames[] = {
    {0, "download_variables"}, {1, "upload_variables"},      {2, "DTM_Online_menu"},
    {4, "DTM_Offline_menu"},   {6, "DTM_Observe_menu"},      {8, "DTM_Simulation_menu"},
    {9, "DTM_Diagnosis_menu"}, {14, "DTM_Trend_menu"},       {15, "__TSR__CommunicationMenu"},
    {10003, "DTM_reset"},      {10004, "DTM_write_locking"}, {10007, "DTM_Trend_menu"},
};

// Items the host supplies itself or treats specially.
constexpr CodedName kSpecialItemNames[] = {
    {0, "__TSR__CommunicationMenu"},
    {1, "__TSR__BusAddress"},
    {2, "phys_tag_desc"},
};

// A linear scan in which the first entry with the code wins. The tables are independent, so code 0
// names a different item in each.
template <size_t N>
CStrPP nameOfCode(const CodedName (&table)[N], int code) {
  for (const CodedName& entry : table) {
    if (entry.code == code) return entry.name;
  }
  return CStrPP();
}

}  // namespace

CStrPP ModuleInformation::GetVendorName() {
  return strings::vendorName;
}
CStrPP ModuleInformation::GetDeviceName() {
  return strings::deviceName;
}
CStrPP ModuleInformation::GetDescription() {
  return strings::description;
}
CStrPP ModuleInformation::GetHelpFileName() {
  return strings::helpFileName;
}
// Codes 14 and 10007 both map to DTM_Trend_menu, so either code returns the same name.
CStrPP ModuleInformation::GetWellKnownItemName(int code) {
  return nameOfCode(kWellKnownItemNames, code);
}
CStrPP ModuleInformation::GetPropertyNames() {
  return propertyNames(deviceProperties);
}
CStrPP ModuleInformation::GetPropertyValue(const CStrPP& name) {
  return propertyValue(deviceProperties, name);
}
CStrPP ModuleInformation::GetSpecialItemName(int code) {
  return nameOfCode(kSpecialItemNames, code);
}
// Unlike the fixed texts, both paths come from function calls made each time the host asks.
CStrPP ModuleInformation::GetModuleBasePath() {
  return strings::moduleBasePath();
}
CStrPP ModuleInformation::GetDllPath() {
  return strings::modulePath();
}
CStrPP ModuleInformation::GetVersionCaption() {
  return strings::versionCaption;
}
CStrPP ModuleInformation::GetVersionA() {
  return strings::versionA;
}
CStrPP ModuleInformation::GetVersionB() {
  return strings::versionB;
}
CStrPP ModuleInformation::GetTechnicalDescription() {
  return strings::technicalDescription;
}
CStrPP ModuleInformation::GetCreationDate() {
  return strings::creationDate;
}

}  // namespace module
