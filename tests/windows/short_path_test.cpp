// A module loaded through a path whose directories are given in short (8.3)
// form reports and registers the long form. The short names are the file
// system's own, asked for with GetShortPathNameA.
#include <memory>

#include "ddsdk/module_interfaces.h"
#include "module/platform_win32_module_path.h"
#include "tests/windows/loaded_dll.h"
#include "tests/windows/registry_reader.h"

namespace {

// A copy of the module and its object library in a directory with a long
// name; answers the directory's long and short forms.
struct ModuleCopy {
  ModuleCopy() {
    const std::string parent = wintest::programDirectory() + "\\short path test";
    longDirectory = parent + "\\directory with a long name";
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(longDirectory.c_str(), nullptr);
    for (const char* file : {"TSRHVPB152b0102M.dll", "TSRPBE15StdLibCOM.dll"}) {
      const std::string from = wintest::programDirectory() + "\\" + file;
      const std::string to = longDirectory + "\\" + file;
      CHECK(CopyFileA(from.c_str(), to.c_str(), FALSE));
    }
    char buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(longDirectory.c_str(), buffer, MAX_PATH);
    CHECK(length > 0 && length < MAX_PATH);
    shortDirectory.assign(buffer, length);
    CHECK(shortDirectory != longDirectory);
  }
  std::string longDirectory;
  std::string shortDirectory;
};

const char* const kFileName = "\\TSRHVPB152b0102M.dll";

}  // namespace

WIN_TEST(ShortPath, LoadedThroughShortDirectoriesReportsTheLongForm) {
  const ModuleCopy copy;
  const std::string longPath = copy.longDirectory + kFileName;
  wintest::LoadedDll module(copy.shortDirectory + kFileName);
  std::unique_ptr<ModuleInformationInterface> info(
      module.get<GetInformationFn>("GetInformation")());
  CHECK_EQ(info->GetDllPath().bytes(), longPath);
  CHECK_EQ(info->GetModuleBasePath().bytes(), copy.longDirectory + "\\TSRHVPB152b0102M");

  CHECK_EQ(module.get<DllRegisterServerFn>("DllRegisterServer")(), 0);
  const auto stored = wintest::readValue(wintest::deviceKey(), "DLLPATH");
  module.get<DllUnregisterServerFn>("DllUnregisterServer")();
  CHECK(stored.has_value());
  CHECK_EQ(stored->data, longPath + '\0');
}

WIN_TEST(ShortPath, WalkKeepsAPathWithAnUnknownDirectoryAsReported) {
  const ModuleCopy copy;
  CHECK_EQ(module::platform::longFormOf(CStrPP(copy.shortDirectory + kFileName)).bytes(),
           copy.longDirectory + kFileName);
  const std::string unknown = copy.shortDirectory + "\\no such directory" + kFileName;
  CHECK_EQ(module::platform::longFormOf(CStrPP(unknown)).bytes(), unknown);
}
