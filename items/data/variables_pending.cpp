// Groups whose rows are still to be written.
#include "items/data/variables.h"
namespace items {
VariableRows standardBlockVariables() {
  return {};
}
VariableRows physicalBlockVariables() {
  return {};
}
VariableRows transducerBlockVariables() {
  return {};
}
VariableRows functionBlockVariables() {
  return {};
}
VariableRows localVariables() {
  return {};
}
VariableRows communicationVariables() {
  return {};
}
VariableRows busConfigurationVariables() {
  return {};
}
VariableRows identityVariables() {
  return {};
}
}  // namespace items
