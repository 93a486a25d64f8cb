// ddhost register / unregister: the module's self-registration exports, and
// what they left in the registry file. The exports answer 0 whatever
// happens, so the host looks at the file to tell success from failure.
#include <algorithm>
#include <cctype>
#include <memory>

#include "host/cli/command.h"
#include "host/core/registry_file.h"
#include "host/core/text.h"

namespace host {
namespace {

// deviceName keeps the module's Windows-1252 bytes; modulePath is compared byte for byte with the
// DLLPATH value in the registry file.
struct Registration {
  std::string deviceName;  // Windows-1252
  std::string modulePath;
};

Registration registrationOf(ModuleLoader& module) {
  // The unique_ptr takes ownership of the object the module creates and deletes it when this
  // function returns.
  std::unique_ptr<ModuleInformationInterface> info(module.getInformation());
  if (!info) throw ModuleLoadError("the module could not create its information object");
  return {info->GetDeviceName().bytes(), info->GetDllPath().bytes()};
}

bool sameKeyName(const std::string& a, const std::string& b) {
  // Strings of different length are unequal at once; otherwise bytes are compared after tolower,
  // so "Dev" matches "DEV". The cast to unsigned char keeps Windows-1252 bytes above 127 valid
  // arguments for tolower.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The device key now in the file, or null; throws when the file is not a
// registry export.
std::optional<RegistryKey> deviceKey(const std::string& file, const std::string& deviceName) {
  std::string why;
  // readRegistryFile fills `why` when it returns no keys, and that text becomes the exception's
  // message.
  const auto keys = readRegistryFile(file, &why);
  if (!keys) throw std::runtime_error(why);
  // The first device key with a matching name is returned as a copy.
  for (const RegistryKey* key : deviceModuleKeys(*keys)) {
    // Registry keys are case-insensitive.
    if (sameKeyName(keyName(*key), deviceName)) return *key;
  }
  return std::nullopt;
}

void report(CommandContext& ctx, const char* action, int32_t result, const std::string& file,
            const Registration& registration) {
  const std::string name = cp1252ToUtf8(registration.deviceName);
  if (ctx.options.json) {
    ctx.out << nlohmann::json{{"action", action},
                              {"result", result},
                              {"registryFile", file},
                              {"deviceName", name}}
                   .dump(2)
            << "\n";
  } else {
    ctx.out << action << " \"" << name << "\" in " << file << "\n";
  }
}

// The export's return value is only reported; success is judged from the file being read after the
// export.
int runRegister(CommandContext& ctx) {
  const Registration registration = registrationOf(ctx.session.module());
  const int32_t result = ctx.session.module().dllRegisterServer();
  const std::string file = registryFilePath();
  const auto key = deviceKey(file, registration.deviceName);
  const RegistryEntry* path = key ? key->value("DLLPATH") : nullptr;
  // A missing device key, a missing DLLPATH and a DLLPATH naming another module path all count as
  // failure.
  if (!path || path->text != registration.modulePath) {
    throw std::runtime_error("the module answered " + std::to_string(result) + " but " + file +
                             " does not register it (no write access?)");
  }
  report(ctx, "registered", result, file, registration);
  return 0;
}

int runUnregister(CommandContext& ctx) {
  const Registration registration = registrationOf(ctx.session.module());
  const std::string file = registryFilePath();
  // Unregistering a device that is not in the file is an error, and the export is then never
  // called.
  if (!deviceKey(file, registration.deviceName)) {
    throw std::runtime_error("\"" + cp1252ToUtf8(registration.deviceName) +
                             "\" is not registered in " + file);
  }
  const int32_t result = ctx.session.module().dllUnregisterServer();
  // The file is read again after the export; if the key is still there, the export is taken to
  // have failed.
  if (deviceKey(file, registration.deviceName)) {
    throw std::runtime_error("the module answered " + std::to_string(result) + " but " + file +
                             " still registers it (no write access?)");
  }
  report(ctx, "unregistered", result, file, registration);
  return 0;
}

const CommandRegistrar registerCommand{
    {"register", "register the module in the registry file", nullptr, runRegister}};
const CommandRegistrar unregisterCommand{
    {"unregister", "remove the module from the registry file", nullptr, runUnregister}};

}  // namespace
}  // namespace host
