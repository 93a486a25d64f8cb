// The floor of a whole ddhost run: a process that only loads the module,
// creates the calculation object, runs Init and builds the catalogue,
// keeping a copy of every item as any host must. `make bench` compares the
// instructions of `ddhost info`, `catalogue` and `--json dump` with it.
#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "examples/minimal_host/minimal_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dd_floor_process MODULE\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "dd_floor_process: %s\n", dlerror());
    return 2;
  }
  auto create =
      reinterpret_cast<GetAttributeCalculationFn>(dlsym(module, "GetAttributeCalculation"));
  if (create == nullptr) return 2;
  example::MinimalHost host;
  {
    std::unique_ptr<AttributeCalculationInterface> calculation(create());
    calculation->Init(&host);
    calculation->BuildCatalogue();
    calculation->Exit();
  }
  const size_t count = host.items.size();
  host.items.clear();
  dlclose(module);
  std::printf("%zu items\n", count);
  return count > 0 ? 0 : 1;
}
