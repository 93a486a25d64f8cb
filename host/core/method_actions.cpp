/*
 * Installs the host's MethodServices as the session's factory for the runner's lifetime and runs
 * methods through it. The destructor puts back a factory that makes NullMethodServices.
 */
#include "host/core/method_actions.h"

#include "host/core/null_method_services.h"

namespace host {

ActionRunner::ActionRunner(MethodRunHost& host) : host_(host) {
  host_.session.methodServicesFactory = [&host](CalculationContext*) {
    return new HostMethodServices(host);
  };
}

ActionRunner::~ActionRunner() {
  host_.session.methodServicesFactory = [](CalculationContext*) {
    return new NullMethodServices();
  };
}

int ActionRunner::run(const ItemEntry& method) {
  return host_.session.executeMethod(method, false, nullptr);
}

// Records -1 for a name that is not a method in the catalogue and stops there; also stops after
// the first negative result. For example, for A, B, C where A gives 0 and B gives -2, the result
// is [(A,0),(B,-2)].
std::vector<std::pair<std::string, int>> ActionRunner::runList(const CDDDefinitionList* list) {
  std::vector<std::pair<std::string, int>> results;
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    const std::string name = list->getItem(i).getName().bytes();
    const ItemEntry* method = host_.session.find(name);
    if (method == nullptr || method->kindCode != DDKIND_METHOD) {
      results.emplace_back(name, -1);
      break;
    }
    const int result = run(*method);
    results.emplace_back(name, result);
    if (result < 0) break;
  }
  return results;
}

}  // namespace host
