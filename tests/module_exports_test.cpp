// The module as a host meets it: loaded with the platform's loader, five
// exports and nothing else, independent objects, the data-category table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ddsdk/module_interfaces.h"
#include "tests/support/shell_run.h"

namespace {

// Loads the module for one scope. RTLD_NOW makes dlopen fail if any symbol is unresolved, and
// RTLD_LOCAL keeps its symbols out of the global namespace. The handle is closed only if it
// opened.
class LoadedModule {
 public:
  LoadedModule() : handle_(dlopen(DD_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedModule() {
    if (handle_) dlclose(handle_);
  }
  // dlsym gives null for a missing name, which the tests check before calling.
  template <class F>
  F get(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

// nm prints address, type and name on each line, so reading three words at a time collects the
// names into a set, where the order does not matter.
TEST(ModuleExportsTest, ExportsExactlyTheFiveFunctions) {
  // Defined dynamic symbols of the module, functions and data alike.
  const std::string table =
      shell_run::capture(std::string("nm -D --defined-only ") + DD_MODULE_PATH).out;
  std::set<std::string> exported;
  std::istringstream lines(table);
  std::string address, type, name;
  while (lines >> address >> type >> name) exported.insert(name);
  EXPECT_EQ(exported, (std::set<std::string>{"DllRegisterServer", "DllUnregisterServer",
                                             "GetAttributeCalcDataCategory",
                                             "GetAttributeCalculation", "GetInformation"}));
}

// 484 categories, one per ID: 3 for IDs 441 to 465, 0 for every other.
TEST(ModuleExportsTest, DataCategoriesMarkTheBusConfigurationVariables) {
  LoadedModule module;
  ASSERT_TRUE(module.loaded());
  auto getTable = module.get<GetAttributeCalcDataCategoryFn>("GetAttributeCalcDataCategory");
  ASSERT_NE(getTable, nullptr);
  uint16_t* table = nullptr;
  int32_t count = 0;
  getTable(&table, &count);
  ASSERT_EQ(count, 484);
  for (int id = 0; id < count; ++id) {
    EXPECT_EQ(table[id], (id >= 441 && id <= 465) ? 3 : 0) << id;
  }
}

// Two calls give two distinct objects, and destroying the first leaves the second usable. The
// information objects are also distinct but name the same device.
TEST(ModuleExportsTest, EachCallCreatesAnIndependentObject) {
  LoadedModule module;
  ASSERT_TRUE(module.loaded());
  auto create = module.get<GetAttributeCalculationFn>("GetAttributeCalculation");
  auto info = module.get<GetInformationFn>("GetInformation");
  std::unique_ptr<AttributeCalculationInterface> first(create());
  std::unique_ptr<AttributeCalculationInterface> second(create());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  first.reset();
  EXPECT_TRUE(second->IsAvailable());
  std::unique_ptr<ModuleInformationInterface> a(info()), b(info());
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->GetDeviceName(), b->GetDeviceName());
}

}  // namespace
