// The floor of a whole ddhost run: a process that only loads the module,
// creates the calculation object, runs Init and builds the catalogue,
// keeping a copy of every item as any host must. `make bench` compares the
// instructions of whole ddhost runs with it.
//
//   dd_floor_process MODULE           frees every item and the calculation
//                                     object and unloads the module
//   dd_floor_process --leave MODULE   tells the module to Exit and leaves
//                                     the rest to the process's end, as
//                                     ddhost does: the like-for-like floor
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "examples/minimal_host/minimal_host.h"

int main(int argc, char** argv) {
  const bool leave = argc == 3 && std::strcmp(argv[1], "--leave") == 0;
  if (argc != 2 && !leave) {
    std::fprintf(stderr, "usage: dd_floor_process [--leave] MODULE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  void* module = dlopen(path, RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "dd_floor_process: %s\n", dlerror());
    return 2;
  }
  auto create =
      reinterpret_cast<GetAttributeCalculationFn>(dlsym(module, "GetAttributeCalculation"));
  if (create == nullptr) return 2;
  auto host = std::make_unique<example::MinimalHost>();
  std::unique_ptr<AttributeCalculationInterface> calculation(create());
  calculation->Init(host.get());
  calculation->BuildCatalogue();
  calculation->Exit();
  const size_t count = host->items.size();
  if (leave) {
    // Still reachable from here (volatile: the stores are kept), not lost.
    [[maybe_unused]] static void* volatile leftHost = nullptr;
    [[maybe_unused]] static void* volatile leftCalculation = nullptr;
    leftHost = host.release();
    leftCalculation = calculation.release();
  } else {
    calculation.reset();
    host.reset();
    dlclose(module);
  }
  std::printf("%zu items\n", count);
  return count > 0 ? 0 : 1;
}
