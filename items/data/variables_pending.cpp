// Groups whose rows are still to be written.
#include "items/data/variables.h"

namespace items {
// clang-format off
VariableRows communicationVariables() { return {}; }
VariableRows busConfigurationVariables() { return {}; }
VariableRows identityVariables() { return {}; }
// clang-format on
}  // namespace items
