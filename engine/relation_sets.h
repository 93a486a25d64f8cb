// The last step of the catalogue build: which variables each command's
// transaction sends and receives, and one definition set per variable.
#pragma once

namespace engine {

class AttributeCalculation;

void buildRelationSets(AttributeCalculation& calc);

}  // namespace engine
