// The smallest complete host of a device module, written against the
// installed SDK only (see docs/sdk.md). It follows the lifecycle a host
// must keep: load, check the object library, information object,
// calculation object, Init, catalogue, requests, Exit, delete, unload.
//
//   minimal_host MODULE    prints the module's device name, the number of
//                          items and one calculated variable; exit 0 when
//                          the catalogue has items.
#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "ddsdk/module_interfaces.h"
#include "ddsdk/version.h"
#include "minimal_host.h"

// The host's side of the opaque context; the module only hands it back.
struct CalculationContext {
  int request = 0;
};

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: minimal_host MODULE\n");
    return 2;
  }
  // 1. The object library this host runs with must keep the promise of the
  //    headers it was compiled with.
  if (!ddsdkLibraryFits()) {
    std::fprintf(stderr, "minimal_host: object library %d.x, built for %s\n",
                 ddsdkLibraryVersion().major, DDSDK_VERSION_STRING);
    return 1;
  }
  // 2. Load the module and look up its exports by name.
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "minimal_host: %s\n", dlerror());
    return 2;
  }
  auto getInformation = reinterpret_cast<GetInformationFn>(dlsym(module, "GetInformation"));
  auto getCalculation =
      reinterpret_cast<GetAttributeCalculationFn>(dlsym(module, "GetAttributeCalculation"));
  if (getInformation == nullptr || getCalculation == nullptr) {
    std::fprintf(stderr, "minimal_host: %s is no device module\n", argv[1]);
    dlclose(module);
    return 2;
  }

  example::MinimalHost host;
  CalculationContext context;
  int status = 1;
  {
    // 3. The information object: the host owns it.
    std::unique_ptr<ModuleInformationInterface> information(getInformation());
    std::printf("%s\n", information->GetDeviceName().ptr());

    // 4. The calculation object: the host owns it. Init first, then the
    //    catalogue, then any number of requests.
    std::unique_ptr<AttributeCalculationInterface> calculation(getCalculation());
    calculation->Init(&host);
    calculation->BuildCatalogue();
    std::printf("%zu items\n", host.items.size());

    // 5. A request: a new object made from the item's definition, handed to
    //    the typed Calculate entry of its class; the module fills it.
    for (const auto& item : host.items) {
      CDDVariable* templateVariable = item->CastToVariable();
      if (templateVariable == nullptr) continue;
      CDDVariable variable(*templateVariable->getcDefinition());
      calculation->Calculate(&context, &variable);
      const bool valid = calculation->CalculateVariableValidity(&context, &variable);
      std::printf("%s: %s, %s\n", variable.getcDefinition()->getName().ptr(),
                  variable.getAttributesAvailable() ? "calculated" : "not calculated",
                  valid ? "valid" : "invalid");
      break;
    }
    status = host.items.empty() ? 1 : 0;

    // 6. Exit before deleting; the objects go before the module is unloaded.
    calculation->Exit();
  }
  host.items.clear();
  dlclose(module);
  return status;
}
