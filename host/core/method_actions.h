// Runs the device's action methods (edit actions, the parameter lists'
// read and write actions) with the host's MethodServices, for as long as the
// runner lives; the session's default services come back afterwards.
#pragma once

#include <string>
#include <vector>

#include "host/core/method_services.h"

namespace host {

class ActionRunner {
 public:
  explicit ActionRunner(MethodRunHost& host);
  ~ActionRunner();
  ActionRunner(const ActionRunner&) = delete;
  ActionRunner& operator=(const ActionRunner&) = delete;

  // Runs the method; returns its result (negative: it failed or aborted).
  int run(const ItemEntry& method);
  // Runs the methods of a list in order, each by its catalogue entry;
  // stops at the first that fails. Returns the names run and their results.
  std::vector<std::pair<std::string, int>> runList(const CDDDefinitionList* list);

 private:
  MethodRunHost& host_;
};

}  // namespace host
