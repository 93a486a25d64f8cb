#include "engine/relation_sets.h"

namespace engine {

// Filled in with the command data.
void buildRelationSets(AttributeCalculation&) {}

}  // namespace engine
