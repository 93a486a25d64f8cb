// The module's registration exports on a registry file named by the
// environment: what they write, what they leave alone, and concurrent
// writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ddsdk/registry_location.h"
#include "host/core/module_loader.h"
#include "host/core/registry_file.h"
#include "module/platform.h"
#include "support/identity_temp_dir.h"

namespace {

using identity_test::readFile;
using identity_test::writeFile;

const std::string kParent = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15";

class RegistrationExports : public ::testing::Test {
 protected:
  void SetUp() override { setenv(ddsdk::kRegistryFileVariable, registry.c_str(), 1); }
  void TearDown() override { unsetenv(ddsdk::kRegistryFileVariable); }

  std::vector<host::RegistryKey> keys() const {
    auto read = host::readRegistryFile(registry);
    EXPECT_TRUE(read);
    return read.value_or(std::vector<host::RegistryKey>{});
  }
  bool hasKey(const std::string& path) const {
    for (const auto& key : keys()) {
      if (key.path == path) return true;
    }
    return false;
  }

  identity_test::TempDir dir;
  std::string registry = dir.file("machine.reg");
  host::ModuleLoader module{DD_MODULE_PATH};
};

// Registration must be repeatable: the second call has to replace the device key, not add a second
// one or repeat its values.
TEST_F(RegistrationExports, RegisteringTwiceLeavesOneKeyWithFiveValues) {
  EXPECT_EQ(module.dllRegisterServer(), 0);
  EXPECT_EQ(module.dllRegisterServer(), 0);
  const auto all = keys();
  const auto devices = host::deviceModuleKeys(all);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(host::keyName(*devices[0]), "Nivaro M/S / NVX 5x/7x / PA / V1.3");

  using T = host::RegistryEntry::Type;
  // DLLPATH must hold the absolute, normalised module path, so a relative path such as
  // "./lib/m.so" is expected with the working directory in front and the "./" removed.
  const std::string modulePath =
      std::filesystem::absolute(DD_MODULE_PATH).lexically_normal().string();
  // The rows are in the order the key must hold its values; Text rows compare text with dword 0,
  // and Dword rows compare an empty text.
  const struct {
    const char* name;
    T type;
    std::string text;
    uint32_t dword;
  } expected[] = {
      {"DLLPATH", T::Text, modulePath, 0},
      {"Description", T::Text, "Level (Discrete In)", 0},
      {"TechnicalDescription", T::Text, "1:17;5419,2,1", 0},
      {"BottomBarStyle", T::Dword, "", 1},
      {"WriteNotAvailableVariablesToDevice", T::Dword, "", 1},
  };
  const auto& values = devices[0]->values;
  // The count is asserted first, so the index loop below cannot run past either array.
  ASSERT_EQ(values.size(), std::size(expected));
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].name, expected[i].name);
    EXPECT_EQ(values[i].type, expected[i].type) << expected[i].name;
    EXPECT_EQ(values[i].text, expected[i].text) << expected[i].name;
    EXPECT_EQ(values[i].dword, expected[i].dword) << expected[i].name;
  }
}

TEST_F(RegistrationExports, UnregisteringKeepsTheParentKey) {
  // The return code is not checked here because the test on registering twice covers it.
  module.dllRegisterServer();
  EXPECT_EQ(module.dllUnregisterServer(), 0);
  EXPECT_TRUE(hasKey(kParent));
  EXPECT_TRUE(host::deviceModuleKeys(keys()).empty());
}

TEST_F(RegistrationExports, UnregisteringWithoutParentKeyChangesNothing) {
  EXPECT_EQ(module.dllUnregisterServer(), 0);
  // Unregistering when there is no registry file must not create one.
  EXPECT_FALSE(std::filesystem::exists(registry)) << "no file is created";

  const std::string other = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Elsewhere]\n\"a\"=\"b\"\n";
  writeFile(registry, other);
  // Comparing the timestamp as well as the bytes shows the file was not rewritten at all, not just
  // rewritten with the same content.
  const auto before = std::filesystem::last_write_time(registry);
  EXPECT_EQ(module.dllUnregisterServer(), 0);
  EXPECT_EQ(readFile(registry), other);
  EXPECT_EQ(std::filesystem::last_write_time(registry), before);
}

TEST_F(RegistrationExports, FilesThatMustNotChangeStayUntouched) {
  const struct {
    const char* why;
    std::string bytes;
    mode_t mode;
  } cases[] = {
      {"read-only", "REGEDIT4\n\n[" + kParent + "\\Old]\n\"DLLPATH\"=\"/old.so\"\n", 0444},
      {"not a registry export", "this is not a registry\n", 0644},
  };
  for (const auto& c : cases) {
    // This registers into a fresh file; the case's bytes then replace it, so any later change to
    // the file would come from the two calls below.
    module.dllRegisterServer();  // a registration that must go away again
    writeFile(registry, c.bytes);
    chmod(registry.c_str(), c.mode);
    // Both calls must still return 0, even though neither may change the file.
    EXPECT_EQ(module.dllRegisterServer(), 0) << c.why;
    EXPECT_EQ(module.dllUnregisterServer(), 0) << c.why;
    EXPECT_EQ(readFile(registry), c.bytes) << c.why;
    // The mode is restored before the file is removed, so each case starts with no file.
    chmod(registry.c_str(), 0644);
    std::filesystem::remove(registry);
  }
}

// Writers in separate processes, each adding its own keys: without the lock
// one process's rename would drop keys the other had just written.
TEST_F(RegistrationExports, ConcurrentWritersLoseNoKey) {
  // Two writers with 25 keys each give 50 distinct keys that must all be in the file at the end.
  constexpr int kWriters = 2;
  constexpr int kKeysEach = 25;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    // Each writer runs in its own process, so the lock has to hold across processes and not only
    // across threads.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child builds its writer from the platform layer, which finds the same registry file
      // through the environment it inherited from the parent.
      const auto registryWriter = module::platform::machineRegistry();
      const module::RegistryValue value[] = {
          {"DLLPATH", module::RegistryValue::Type::Text, "/w.so"}};
      for (int k = 0; k < kKeysEach; ++k) {
        // The writer and key index make every key unique, for example "Device 1.7", so no two
        // writes touch the same key.
        const std::string key = "SOFTWARE\\Tessarin\\PB\\DTMs\\E15\\Device " +
                                std::to_string(writer) + "." + std::to_string(k);
        // _exit skips the test framework's exit handlers in the child; status 1 tells the parent
        // that a write failed.
        if (!registryWriter->setValues(key, value)) _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // Each child is awaited in turn; exit status 0 means all 25 of its setValues calls returned
    // true.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // One lost update would leave fewer than 50 device keys.
  EXPECT_EQ(host::deviceModuleKeys(keys()).size(), static_cast<size_t>(kWriters * kKeysEach));
}

}  // namespace
