// The information object of the loaded module: every answer, the entry-menu
// and special names with the codes around them, and properties.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "host/core/module_loader.h"
#include "host/core/shared_library.h"
#include "module/properties.h"
#include "support/identity_temp_dir.h"

namespace {

using Info = ModuleInformationInterface;

// Members are built in declaration order and destroyed in reverse, so `module` exists before
// `info` asks it for the object, and `info` is deleted before the loader goes.
class InformationTest : public ::testing::Test {
 protected:
  host::ModuleLoader module{DD_MODULE_PATH};
  std::unique_ptr<Info> info{module.getInformation()};
};

TEST_F(InformationTest, AnswersEveryNumberAndText) {
  // A table of pointers to member functions, so one loop checks every getter and the streamed
  // operation name tells which one failed.
  const struct {
    const char* operation;
    int (Info::*get)();
    int expected;
  } numbers[] = {
      {"GetCodeA", &Info::GetCodeA, 1},
      {"GetManufacturerId", &Info::GetManufacturerId, 17},
      {"GetCodeB", &Info::GetCodeB, 101},
      {"GetLogoBitmapId", &Info::GetLogoBitmapId, 103},
      {"GetIdentNumber", &Info::GetIdentNumber, 5419},
      {"GetIconId", &Info::GetIconId, 102},
      {"GetDeviceBitmapId", &Info::GetDeviceBitmapId, 104},
      {"GetCodeC", &Info::GetCodeC, 21},
  };
  // `->*` does not apply to a `unique_ptr`, so the call goes through the raw pointer from `get()`.
  for (const auto& n : numbers) EXPECT_EQ((info.get()->*n.get)(), n.expected) << n.operation;

  const struct {
    const char* operation;
    // Texts come back as `CStrPP` and are compared by their bytes against the expected C strings.
    CStrPP (Info::*get)();
    const char* expected;
  } texts[] = {
      {"GetVendorName", &Info::GetVendorName, "Harnveld"},
      {"GetDeviceName", &Info::GetDeviceName, "Nivaro M/S / NVX 5x/7x / PA / V1.3"},
      {"GetDescription", &Info::GetDescription, "Level (Discrete In)"},
      {"GetHelpFileName", &Info::GetHelpFileName, "TSRHVPB152b0102M.html"},
      {"GetVersionCaption", &Info::GetVersionCaption, "Version:"},
      {"GetVersionA", &Info::GetVersionA, "1.5.153.348"},
      {"GetVersionB", &Info::GetVersionB, "1.0.1"},
      {"GetTechnicalDescription", &Info::GetTechnicalDescription, "1:17;5419,2,1"},
      {"GetCreationDate", &Info::GetCreationDate, "Tue Oct 27 16:10:39 2015"},
  };
  for (const auto& t : texts) EXPECT_EQ((info.get()->*t.get)().bytes(), t.expected) << t.operation;
}

TEST_F(InformationTest, WellKnownAndSpecialNamesByCode) {
  // Codes are probed across the named ones, the gaps between them, the block from 10000 and -1;
  // every code without a name must answer with an empty text rather than fail.
  const std::pair<int, const char*> wellKnown[] = {
      {0, "download_variables"},
      {1, "upload_variables"},
      {2, "DTM_Online_menu"},
      {3, ""},
      {4, "DTM_Offline_menu"},
      {5, ""},
      {6, "DTM_Observe_menu"},
      {7, ""},
      {8, "DTM_Simulation_menu"},
      {9, "DTM_Diagnosis_menu"},
      {10, ""},
      {13, ""},
      {14, "DTM_Trend_menu"},
      {15, "__TSR__CommunicationMenu"},
      {16, ""},
      {10000, ""},
      {10001, ""},
      {10002, ""},
      {10003, "DTM_reset"},
      {10004, "DTM_write_locking"},
      {10005, ""},
      {10006, ""},
      {10007, "DTM_Trend_menu"},
      {10008, ""},
      {-1, ""},
  };
  for (const auto& [code, name] : wellKnown)
    EXPECT_EQ(info->GetWellKnownItemName(code).bytes(), name) << code;

  // Special names are numbered apart from the well-known ones; code 3, just past the last name,
  // and -1 give empty texts.
  const std::pair<int, const char*> special[] = {
      {0, "__TSR__CommunicationMenu"},
      {1, "__TSR__BusAddress"},
      {2, "phys_tag_desc"},
      {3, ""},
      {-1, ""},
  };
  for (const auto& [code, name] : special)
    EXPECT_EQ(info->GetSpecialItemName(code).bytes(), name) << code;

  // Well-known code 15 and special code 0 name the same menu, and comparing the two answers
  // directly keeps them from drifting apart.
  EXPECT_EQ(info->GetWellKnownItemName(15), info->GetSpecialItemName(0));
}

TEST_F(InformationTest, DeviceHasNoProperties) {
  EXPECT_EQ(info->GetPropertyNames().bytes(), "");
  // The path is not offered as a property: "DLLPATH", like any other name or the empty one, gives
  // an empty value.
  for (const char* name : {"", "DLLPATH", "anything"})
    EXPECT_EQ(info->GetPropertyValue(name).bytes(), "") << name;
}

TEST_F(InformationTest, PathsAreTheLoadedFileAndItsBase) {
  // The path is made absolute and normalized lexically only, without resolving links, which is the
  // form the module must report.
  const std::string expected =
      std::filesystem::absolute(DD_MODULE_PATH).lexically_normal().string();
  EXPECT_EQ(info->GetDllPath().bytes(), expected);
  // The base path is the file path minus its last three characters, so ".../module.so" gives
  // ".../module"; this holds only while the module file ends in a three-character extension such
  // as ".so".
  EXPECT_EQ(info->GetModuleBasePath().bytes(), expected.substr(0, expected.size() - 3));
}

// A host that opens the module through a relative path still gets the
// absolute path: a relative one would be wrong in the registry and after
// the host changes its directory.
TEST(ModulePath, RelativeLoadReportsAbsolutePath) {
  identity_test::TempDir dir;
  // A copy under its own name is a distinct file, so the path it reports comes from this load and
  // not from the module the fixture tests use.
  std::filesystem::copy_file(DD_MODULE_PATH, dir.file("copy.so"));
  const auto previous = std::filesystem::current_path();
  // The working directory changes only around `dlopen` so that "./copy.so" resolves inside the
  // temporary directory. It is restored before the assertion so that a failure does not leave the
  // process there.
  std::filesystem::current_path(dir.path());
  void* handle = dlopen("./copy.so", RTLD_NOW | RTLD_LOCAL);
  std::filesystem::current_path(previous);
  ASSERT_NE(handle, nullptr) << dlerror();

  auto getInformation = reinterpret_cast<GetInformationFn>(dlsym(handle, "GetInformation"));
  std::unique_ptr<Info> info(getInformation());
  // The comparison runs after the directory has been restored, so a path kept relative would no
  // longer match.
  EXPECT_EQ(info->GetDllPath().bytes(), dir.file("copy.so"));
  EXPECT_EQ(info->GetModuleBasePath().bytes(), dir.file("copy"));
  // The information object is released before `dlclose`, because its destructor is code inside the
  // library being unloaded.
  info.reset();
  dlclose(handle);
}

// The module ddhost loads by default lies beside the program, in the same
// path as the path object gives it.
TEST(ModulePath, DefaultModuleLiesBesideTheProgram) {
  const std::string expected = (host::executableDirectory() / host::kModuleFileName).string();
  EXPECT_EQ(host::defaultModulePath(), expected);
  // This cross-checks `executableDirectory` against the canonical path of "/proc/self/exe".
  EXPECT_EQ(std::filesystem::path(expected).parent_path(),
            std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST(Properties, WalkSkipsEmptyValuesAndTakesFirstMatch) {
  const module::Property table[] = {
      {"Alpha", "1"}, {"Beta", ""}, {"Gamma", "3"}, {"Gamma", "shadowed"}};
  // "Beta" is left out because its value is empty. Both "Gamma" rows are listed in table order,
  // since names are not merged.
  EXPECT_EQ(module::propertyNames(table).bytes(), "Alpha,Gamma,Gamma");
  const std::pair<const char*, const char*> lookups[] = {
      {"Alpha", "1"}, {"Beta", ""}, {"Gamma", "3"}, {"alpha", ""}, {"", ""}, {"Delta", ""}};
  for (const auto& [name, value] : lookups)
    EXPECT_EQ(module::propertyValue(table, name).bytes(), value) << name;
  EXPECT_EQ(module::propertyNames({}).bytes(), "");
}

}  // namespace
