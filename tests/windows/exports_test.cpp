// The module's export table as Windows' loader sees it: exactly the five
// names, undecorated, each one resolvable.
#include <set>

#include "tests/windows/loaded_dll.h"

namespace {

// The names in the export directory of a loaded image.
std::set<std::string> exportedNames(HMODULE module) {
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::set<std::string> names;
  if (entry.Size == 0) return names;
  const auto* directory =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
  for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
    names.insert(reinterpret_cast<const char*>(base + nameOffsets[i]));
  }
  return names;
}

}  // namespace

WIN_TEST(Exports, ExactlyTheFiveUndecoratedNames) {
  wintest::LoadedDll module(wintest::moduleBesideProgram());
  const std::set<std::string> expected{"DllRegisterServer", "DllUnregisterServer",
                                       "GetAttributeCalcDataCategory", "GetAttributeCalculation",
                                       "GetInformation"};
  CHECK(exportedNames(module.handle()) == expected);
  for (const std::string& name : expected) module.get<FARPROC>(name.c_str());
}
