// The information object and the data-category table, through the exports of
// the loaded DLL.
#include <memory>

#include "ddsdk/module_interfaces.h"
#include "tests/windows/loaded_dll.h"

WIN_TEST(Information, TextsAndNumbers) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  // Locals are destroyed in reverse order, so info is deleted before module.
  std::unique_ptr<ModuleInformationInterface> info(
      module.get<GetInformationFn>("GetInformation")());
  CHECK(info != nullptr);
  CHECK_EQ(info->GetVendorName().bytes(), "Harnveld");
  CHECK_EQ(info->GetDeviceName().bytes(), "Nivaro M/S / NVX 5x/7x / PA / V1.3");
  CHECK_EQ(info->GetVersionA().bytes(), "1.5.153.348");
  CHECK_EQ(info->GetTechnicalDescription().bytes(), "1:17;5419,2,1");
  CHECK_EQ(info->GetIconId(), 102);
  CHECK_EQ(info->GetLogoBitmapId(), 103);
  CHECK_EQ(info->GetDeviceBitmapId(), 104);
  CHECK_EQ(info->GetIdentNumber(), 5419);
  CHECK_EQ(info->GetWellKnownItemName(2).bytes(), "DTM_Online_menu");
  CHECK_EQ(info->GetSpecialItemName(0).bytes(), "__TSR__CommunicationMenu");
}

WIN_TEST(Information, PathsOfTheLoadedDll) {
  const std::string path = wintest::moduleBesideProgram();
  wintest::LoadedDll module(path);
  std::unique_ptr<ModuleInformationInterface> info(
      module.get<GetInformationFn>("GetInformation")());
  CHECK_EQ(info->GetDllPath().bytes(), path);
  // The base path is the DLL path minus its last four characters: for example, "C:\\d\\M.dll"
  // gives "C:\\d\\M".
  CHECK_EQ(info->GetModuleBasePath().bytes(), path.substr(0, path.size() - 4));
}

WIN_TEST(Information, DataCategoriesMarkTheBusConfigurationVariables) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  uint16_t* table = nullptr;
  int32_t count = 0;
  // The export fills both out-parameters. The test reads the table and never frees it.
  module.get<GetAttributeCalcDataCategoryFn>("GetAttributeCalcDataCategory")(&table, &count);
  CHECK_EQ(count, 484);
  // The table is indexed by id from 0 to count - 1. Every entry must be 0 except ids 441 through
  // 465, which must be 3.
  for (int id = 0; id < count; ++id) CHECK_EQ(table[id], (id >= 441 && id <= 465) ? 3 : 0);
}
