// Self-registration through the module's own exports, read back with the
// registry functions: key layout, value types and the stored lengths.
#include "ddsdk/module_interfaces.h"
#include "tests/windows/loaded_dll.h"
#include "tests/windows/registry_reader.h"

namespace {

using wintest::deviceKey;
using wintest::kParentKey;

// The fixture loads the module beside the program and starts from a clean registry: it unregisters
// and then deletes the device key, so nothing left by an earlier run reaches the checks. Both
// clean-up results are ignored.
struct RegisteredModule {
  RegisteredModule() : module(wintest::moduleBesideProgram()) {
    unregister();
    wintest::deleteKey(deviceKey());
  }
  // Each call looks its export up by name through LoadedDll::get, so a missing export throws
  // CheckFailed; 0 is the success result the tests expect.
  int32_t registerServer() { return module.get<DllRegisterServerFn>("DllRegisterServer")(); }
  int32_t unregister() { return module.get<DllUnregisterServerFn>("DllUnregisterServer")(); }
  wintest::LoadedDll module;
};

// These are the bytes a REG_SZ reads back as, since readValue keeps the closing zero: "ab" becomes
// three bytes.
std::string text(const std::string& value) {
  return value + '\0';
}

// A DWORD as its raw bytes, the form readValue returns for REG_DWORD; dword(1) is 01 00 00 00 on
// Windows.
std::string dword(DWORD value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

WIN_TEST(Registration, RegisteringTwiceLeavesOneKeyWithTheFiveValues) {
  RegisteredModule registered;
  CHECK_EQ(registered.registerServer(), 0);
  // The second registration must also succeed and still leave exactly one subkey under the parent.
  CHECK_EQ(registered.registerServer(), 0);
  CHECK(wintest::subkeysOf(kParentKey) == std::vector<std::string>{wintest::kDeviceName});

  const struct {
    const char* name;
    DWORD type;
    std::string data;
  } expected[] = {
      {"DLLPATH", REG_SZ, text(wintest::moduleBesideProgram())},
      {"Description", REG_SZ, text("Level (Discrete In)")},
      {"TechnicalDescription", REG_SZ, text("1:17;5419,2,1")},
      {"BottomBarStyle", REG_DWORD, dword(1)},
      {"WriteNotAvailableVariablesToDevice", REG_DWORD, dword(1)},
  };
  // Each value is checked for presence, type and exact bytes, so a string stored without its zero
  // or with a wrong length fails.
  for (const auto& value : expected) {
    const auto stored = wintest::readValue(deviceKey(), value.name);
    CHECK(stored.has_value());
    CHECK_EQ(stored->type, value.type);
    CHECK_EQ(stored->data, value.data);
  }
}

WIN_TEST(Registration, RemovalDeletesTheDeviceKeyAndKeepsTheParent) {
  RegisteredModule registered;
  // The result is ignored here; only removal is under test.
  registered.registerServer();
  CHECK_EQ(registered.unregister(), 0);
  CHECK(!wintest::keyExists(deviceKey()));
  CHECK(wintest::keyExists(kParentKey));
  // Removing what is not registered changes nothing.
  CHECK_EQ(registered.unregister(), 0);
  CHECK(wintest::keyExists(kParentKey));
}

WIN_TEST(Registration, RemovalWithoutTheParentKeyCreatesNothing) {
  RegisteredModule registered;
  // The fixture has already deleted the device key, so the parent can be removed; RegDeleteKeyA
  // removes only a key without subkeys.
  wintest::deleteKey(kParentKey);
  // Unregistering must succeed without recreating the parent.
  CHECK_EQ(registered.unregister(), 0);
  CHECK(!wintest::keyExists(kParentKey));
}
